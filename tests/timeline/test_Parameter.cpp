// Key-framed parameter: evaluation of the five interpolation types, wrapping, searches,
// selection and the parameter text.
#include "tests/timeline/ParamTestUtil.h"

#include "platform/TextDecoding.h"
#include "tests/support/TestFiles.h"
#include "timeline/ParamTextStream.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

using paramtest::K;
using paramtest::MakeParam;
using paramtest::ParamTest;
using paramtest::Shape;

namespace {

// One row of the evaluation table: the keys, the curve's period and time dependence, the time
// asked for, and the value GetValue must give.
struct EvalCase {
    const char* what;
    std::vector<K> keys;
    int period;
    bool timeDepend;
    double t;
    double expected;
};

class ParameterEval : public ParamTest {};

// The default half step here is 0.005: STEP switches at 0.495 but not at 0.49, and 0.996 lies
// within it of the key at 1. Wrapped rows move the right value by whole periods to the one nearest
// the left. Under 360, 350 to 10 becomes 350 to 370, midpoint 360; under 5, 4 to 1 becomes 4 to 6,
// midpoint 5. Half a step before 0.5 the next segment runs with x = (0.4975 − 0.5) / 0.5 = −0.005,
// giving 10 − 10 × (−0.005) = 10.05.
TEST_F(ParameterEval, TableOfEdgeCases) {
    const int L = PKT_LINEAR, S = PKT_STEP;
    const std::vector<EvalCase> cases = {
        {"one key, early", {{0.3, 5}}, 0, true, 0.0, 5},
        {"one key, late", {{0.3, 5}}, 0, true, 0.9, 5},
        {"not time-dependent gives the first key", {{0, 1}, {1, 9}}, 0, false, 0.7, 1},
        {"linear middle", {{0, 0}, {1, 10}}, 0, true, 0.5, 5},
        {"within half a step of the last key", {{0, 0}, {1, 10}}, 0, true, 0.996, 10},
        {"after the last key", {{0, 0}, {1, 10}}, 0, true, 1.5, 10},
        {"before the first key", {{0.2, 5}, {0.8, 1}}, 0, true, 0.1, 5},
        {"after the last key (inner keys)", {{0.2, 5}, {0.8, 1}}, 0, true, 0.9, 1},
        {"wrap 360: right value taken as 370", {{0, 350}, {1, 10}}, 360, true, 0.5, 360},
        {"wrap 360: end is not wrapped", {{0, 350}, {1, 10}}, 360, true, 1.0, 10},
        {"wrap 360 downward", {{0, 10}, {1, 350}}, 360, true, 0.5, 0},
        {"wrap 5", {{0, 4}, {1, 1}}, 5, true, 0.5, 5},
        {"wrap 10", {{0, 1}, {1, 9}}, 10, true, 0.5, 0},
        {"negative period counts as its size", {{0, 350}, {1, 10}}, -360, true, 0.5, 360},
        {"STEP switches half a step early", {{0, 3, S}, {0.5, 7, L}, {1, 7}}, 0, true, 0.496, 7},
        {"STEP before the switch", {{0, 3, S}, {0.5, 7, L}, {1, 7}}, 0, true, 0.49, 3},
        {"STEP exactly at the half-step edge", {{0, 3, S}, {0.5, 7, L}, {1, 7}}, 0, true, 0.495, 7},
        {"tie at a key time: next segment at x 0", {{0, 0}, {0.5, 10}, {1, 0}}, 0, true, 0.5, 10},
        {"inside half a step: next segment, x below 0", {{0, 0}, {0.5, 10}, {1, 0}}, 0, true, 0.4975,
         10.05},
        {"at the first key", {{0.2, 5}, {0.8, 1}}, 0, true, 0.2, 5},
        {"unknown type evaluates as linear", {{0, 0, 9}, {1, 10}}, 0, true, 0.25, 2.5},
    };
    // GetValue both returns the value and stores it in cachedValue, and each row checks both.
    for (const EvalCase& c : cases) {
        Parameter_cls p = MakeParam(c.keys, c.period, c.timeDepend);
        EXPECT_NEAR(p.GetValue(c.t, -1), c.expected, 1e-9) << c.what;
        EXPECT_NEAR(p.cachedValue, c.expected, 1e-9) << c.what << " (cachedValue)";
    }
}

TEST_F(ParameterEval, KeysSharingATimeStayFinite) {
    // Keys at one time come only from a file. The middle one of three has no chord between
    // its neighbours: its auto tangent must stay a number, so that the text written back
    // holds no "inf" or "nan" and reads back the same.
    Parameter_cls p = MakeParam({{0, 0, PKT_HERMITE_AUTO}, {0.5, 5, PKT_HERMITE_AUTO},
                                 {0.5, 7, PKT_HERMITE_AUTO}, {0.5, 8, PKT_HERMITE_AUTO},
                                 {1, 0, PKT_HERMITE_AUTO}});
    // Every key's tangent and ease must be finite, and so must the values at times before, at and
    // after the shared time 0.5.
    for (const ParamKey_cls& k : p.keys) EXPECT_TRUE(std::isfinite(k.tangent) && std::isfinite(k.ease));
    for (double t : {0.1, 0.25, 0.4999, 0.5, 0.75, 0.9})
        EXPECT_TRUE(std::isfinite(p.GetValue(t, 0))) << t;
    const std::string text = p.WriteText();
    EXPECT_EQ(text.find("inf"), std::string::npos);
    EXPECT_EQ(text.find("nan"), std::string::npos);
    Parameter_cls q("Q X", "X", 0, 0);
    const std::vector<std::string> lines = platform::SplitLines(text);
    ParamTextStream_cls in(lines);
    std::string first;
    in.ReadLine(first);
    q.ReadText(in, first);
    EXPECT_EQ(q.WriteText(), text);
}

// With no keys every value is 0, the key-time searches give back the time they were asked about,
// and the index searches give −1.
TEST_F(ParameterEval, NoKeysGivesZeroEverywhere) {
    Parameter_cls p = MakeParam({});
    EXPECT_EQ(p.GetValue(0.5, -1), 0.0);
    EXPECT_EQ(p.GetNextKeyTime(0.3, -1), 0.3);
    EXPECT_EQ(p.GetPrevKeyTime(0.3, -1), 0.3);
    EXPECT_EQ(p.FindKey(0.3, -1, 1), -1);
    EXPECT_EQ(p.NeighbourKeyIndex(0.3, 1), -1);
}

// A time of −1 stands for GdCurrentTime (0.25 gives 2.5), and a step of −1 for the scene's step.
// After SetSceneFrameCount(10, 1) half a step is 0.05. 0.96 then lies within it of the key at 1
// and gives 10, while an explicit step of 0.01 gives the plain linear 9.6.
TEST_F(ParameterEval, MinusOneMeansCurrentTimeAndSceneStep) {
    Parameter_cls p = MakeParam({{0, 0}, {1, 10}});
    GdCurrentTime = 0.25;
    EXPECT_NEAR(p.GetValue(-1, -1), 2.5, 1e-12);
    SetSceneFrameCount(10, 1);  // half a step is now 0.05
    EXPECT_EQ(p.GetValue(0.96, -1), 10);
    EXPECT_NEAR(p.GetValue(0.96, 0.01), 9.6, 1e-12);
}

// Standard cubic Hermite basis, written independently of the program's polynomial.
double HermiteRef(double y0, double y1, double m0, double m1, double len, double x) {
    // These are the four Hermite basis polynomials in x, the fraction through the segment. The
    // tangents are slopes per unit time, so len scales them to the segment.
    const double h00 = 2 * x * x * x - 3 * x * x + 1, h10 = x * x * x - 2 * x * x + x;
    const double h01 = -2 * x * x * x + 3 * x * x, h11 = x * x * x - x * x;
    return h00 * y0 + h10 * len * m0 + h01 * y1 + h11 * len * m1;
}

TEST_F(ParameterEval, HermiteTypesMatchTheClosedForm) {
    struct HCase {
        const char* what;
        std::vector<K> keys;
        double m0, m1;  // effective tangents of the segment (0.2 .. 0.6) expected
    };
    // keys (0, 1), (0.2, 4), (0.6, -2), (1, 3): chords give the auto slopes.
    const double s1 = (-2 - 1) / 0.6, s2 = (3 - 4) / 0.8;
    const std::vector<HCase> cases = {
        {"auto", {{0, 1, 1}, {0.2, 4, 1}, {0.6, -2, 1}, {1, 3, 1}}, s1, s2},
        {"semi-auto keeps the user's ease",
         {{0, 1, 2}, {0.2, 4, 2, 0, 0.5}, {0.6, -2, 2, 0, 3}, {1, 3, 2}}, s1 * 0.5, s2 * 3},
        {"user tangents", {{0, 1, 3}, {0.2, 4, 3, 7}, {0.6, -2, 3, -11}, {1, 3, 3}}, 7, -11},
        {"right key's own rule: linear right key uses its tangent",
         {{0, 1, 3}, {0.2, 4, 3, 2}, {0.6, -2, 0, 5}, {1, 3}}, 2, 5},
    };
    // t = 0.2 + 0.4x maps each fraction into the segment, and a step of 0 keeps the half-step edge
    // out of the way.
    for (const HCase& c : cases) {
        Parameter_cls p = MakeParam(c.keys);
        for (double x : {0.1, 0.25, 0.5, 0.8}) {
            const double t = 0.2 + 0.4 * x;
            EXPECT_NEAR(p.GetValue(t, 0), HermiteRef(4, -2, c.m0, c.m1, 0.4, x), 1e-9)
                << c.what << " x=" << x;
        }
    }
}

// An auto key's ease is set equal to its tangent. The first key's chord to its one neighbour is 10
// / 0.5 = 20, and the last key's is −20. Switching the first key to semi-auto keeps that ease, so
// its effective tangent is 20 × 20 = 400, while the middle key's chord is (0 − 0) / 1 = 0.
TEST_F(ParameterEval, AutoEaseBecomesSlopeTimesSlopeUnderSemiAuto) {
    Parameter_cls p = MakeParam({{0, 0, 1}, {0.5, 10, 1}, {1, 0, 1}});
    EXPECT_DOUBLE_EQ(p.keys[0].tangent, 20);
    EXPECT_DOUBLE_EQ(p.keys[0].ease, 20);
    EXPECT_DOUBLE_EQ(p.keys[2].tangent, -20);
    p.keys[0].type = PKT_HERMITE_SEMIAUTO;
    p.UpdateAutoTangents();
    // Effective tangent is 20 * 20 until the ease is edited.
    const double x = 0.3;
    EXPECT_NEAR(p.GetValue(0.5 * x, 0), HermiteRef(0, 10, 400, 0, 0.5, x), 1e-9);
}

// WrapNearest moves b by whole periods to the value nearest a. An exact tie moves b one period:
// 180 from 0 becomes −180, and −180 becomes 180. Far values come back into range (3600010 becomes
// 10). A period of 0 leaves b as it is, a negative period counts by its size, and an infinite b is
// returned unchanged.
TEST_F(ParameterEval, WrapNearestTable) {
    struct W { double a, b, p, expected; };
    const std::vector<W> cases = {
        {0, 180, 360, -180},     {0, -180, 360, 180},  {350, 10, 360, 370}, {10, 350, 360, -10},
        {0, 3600010, 360, 10},   {0, -3600010, 360, -10}, {5, 7, 0, 7},   {350, 10, -360, 370},
        {0, 1e300, 1, 1e300 - 1e300},  // stays finite and ends
    };
    for (const W& w : cases) {
        // The 1e300 row has no exact expectation. With period 1 no step can change b, so only a
        // finite result, and the call ending, are checked.
        if (w.b == 1e300) {
            EXPECT_TRUE(std::isfinite(WrapNearest(w.a, w.b, w.p)));
            continue;
        }
        EXPECT_NEAR(WrapNearest(w.a, w.b, w.p), w.expected, 1e-6) << w.a << " " << w.b << " " << w.p;
    }
    EXPECT_EQ(WrapNearest(0, INFINITY, 360), INFINITY);
}

// The same rule through the library's floor and remainder.
double WrapNearestByLibrary(double a, double b, double period) {
    // This is the reference rule. A zero period or any non-finite input gives b back. k counts the
    // whole periods from a to b; beyond two, b first jumps by k − 1 (or k + 1) periods so the
    // loops below run only a few times. If b is still more than two periods off, the remainder is
    // taken. If adding p no longer changes b or a, b is returned as is. Otherwise b is stepped
    // past a and moved back one period only if strictly nearer, which settles ties.
    const double p = std::fabs(period);
    if (p == 0.0 || !std::isfinite(a) || !std::isfinite(b) || !std::isfinite(p)) return b;
    const double k = std::floor((b - a) / p);
    if (k > 2.0) b -= (k - 1.0) * p;
    else if (k < -2.0) b -= (k + 1.0) * p;
    if (std::fabs(b - a) > 2.0 * p) b = a + std::fmod(b - a, p);
    if (b - p == b || b + p == b || a - p == a) return b;
    if (a < b) {
        while (b > a) b -= p;
        if (a - b > b + p - a) b += p;
    } else {
        while (b < a) b += p;
        if (b - a > a - (b - p)) b -= p;
    }
    return b;
}

// Compares random a and b over many magnitudes, under each period, bit for bit, with two NaNs
// counting as equal. The loop also counts how often the remainder branch would be taken, so the
// test fails if the inputs stop reaching it.
TEST_F(ParameterEval, WrapNearestMatchesTheLibraryFloorAndRemainderBitForBit) {
    // Differences of every size from a fraction of the period to far beyond its precision
    // (where the remainder is taken), both signs, whole and fractional periods.
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> unit(-1.0, 1.0), exponent(-3.0, 300.0);
    const double periods[] = {1, 3, 5, 360, 0.7, 2147483648.0, -360};
    int remainders = 0;
    for (int i = 0; i < 20000; ++i) {
        const double p = periods[i % 7];
        // a stays within about 10^15 while b reaches 10^300, so most differences are far beyond
        // what one period can step.
        const double a = unit(rng) * std::pow(10.0, exponent(rng) / 20);
        const double b = unit(rng) * std::pow(10.0, exponent(rng));
        const double got = WrapNearest(a, b, p), want = WrapNearestByLibrary(a, b, p);
        ASSERT_TRUE(got == want || (std::isnan(got) && std::isnan(want)))
            << std::hexfloat << a << " " << b << " " << p << ": " << got << " vs " << want;
        const double k = std::floor((b - a) / std::fabs(p));
        const double jumped = k > 2 ? b - (k - 1) * std::fabs(p) : k < -2 ? b - (k + 1) * std::fabs(p) : b;
        if (std::fabs(jumped - a) > 2 * std::fabs(p)) ++remainders;
    }
    EXPECT_GT(remainders, 100) << "the remainder path was hardly reached";
}

TEST_F(ParameterEval, ManyKeysPickTheSegmentAtEachHalfStepEdge) {
    // Twelve keys, two of them sharing 0.5 (as a file may hold them); half a step is 0.01.
    // Each segment starts half a step before its key; of keys sharing a time the last one
    // starts the segment, and a time right on an edge belongs to the later segment.
    const double times[] = {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0};
    // Half a step is 0.01 (the step passed is 0.02), so each segment starts 0.01 before its key.
    // For linear keys, 0.089 is still in the first segment: 1 + 10 × 0.89 = 9.9. At 0.091 the
    // second segment has started: 11 + 10 × (−0.09) = 10.1. Of the keys 51 and 61 sharing 0.5, the
    // second starts the segment, so 0.491 gives 61 − 0.9 = 60.1. 0.29, right on an edge, gives 31
    // − 1 = 30. A NaN time gives the last value, 111.
    for (int type : {PKT_STEP, PKT_LINEAR}) {
        std::vector<K> keys;
        for (int i = 0; i < 12; ++i) keys.push_back({times[i], 10.0 * i + 1, type});
        Parameter_cls p = MakeParam(keys);
        const bool step = type == PKT_STEP;
        const struct {
            double t;
            double expected;
        } cases[] = {
            {0.05, step ? 1.0 : 6.0},          {0.089, step ? 1 : 9.9},     {0.091, step ? 11 : 10.1},
            {0.289, step ? 21 : 29.9},     {0.3 - 0.02 / 2, step ? 31.0 : 30.0},
            {0.291, step ? 31 : 30.1},     {0.489, step ? 41 : 49.9},   {0.491, step ? 61 : 60.1},
            {0.5, 61},                     {0.55, step ? 61.0 : 66.0},      {0.689, step ? 71 : 79.9},
            {0.691, step ? 81 : 80.1},     {0.889, step ? 91 : 99.9},   {0.891, step ? 101 : 100.1},
            {0.991, 111},                  {std::nan(""), 111},
        };
        for (const auto& c : cases)
            EXPECT_NEAR(p.Evaluate(c.t, 0.02), c.expected, 1e-9) << "t " << c.t << " step " << step;
    }
}

// Evaluate computes the value without writing cachedValue. IsChangedAt reports true here, where
// the curve gives 5 and the cache holds 42, and it leaves the cache at 42 too.
TEST_F(ParameterEval, ConstEvaluationLeavesCachedValue) {
    Parameter_cls p = MakeParam({{0, 0}, {1, 10}});
    p.cachedValue = 42;
    EXPECT_NEAR(p.Evaluate(0.5, -1), 5, 1e-12);
    EXPECT_EQ(p.cachedValue, 42);
    EXPECT_FALSE(p.IsChangedAt(0.5) && p.cachedValue != 42);
    EXPECT_TRUE(p.IsChangedAt(0.5));
    EXPECT_EQ(p.cachedValue, 42);
}

// The whole formula, per call, as the evaluation stood before it kept coefficients: the
// reference its values must equal bit for bit.
double WholeFormula(const std::vector<ParamKey_cls>& keys, int period, bool timeDepend, double t,
                    double eps) {
    // Reference per-call evaluation. No keys give 0. A constant curve, or a time at or before the
    // first key, gives the first value; at or after the last key, the last value. The segment
    // starts at the last key i whose next key's time minus half a step is still above t, so of
    // keys sharing a time the last one starts it. A zero or NaN length gives the right value.
    // Hermite types use the power form, STEP holds the left value, and any other type is linear.
    const size_t n = keys.size();
    if (n == 0) return 0.0;
    if (!timeDepend || t <= keys[0].time) return keys[0].value;
    if (t >= keys[n - 1].time) return keys[n - 1].value;
    size_t i = 0;
    while (i + 1 < n && !(t < keys[i + 1].time - eps / 2)) ++i;
    if (i + 1 >= n) return keys[n - 1].value;
    const ParamKey_cls& a = keys[i];
    const ParamKey_cls& b = keys[i + 1];
    const double len = b.time - a.time;
    if (!(len > 0)) return b.value;
    const double x = (t - a.time) / len;
    const double y0 = a.value;
    const double y1 = period != 0 ? WrapNearest(y0, b.value, period) : b.value;
    if (a.type == PKT_HERMITE_AUTO || a.type == PKT_HERMITE_SEMIAUTO || a.type == PKT_HERMITE) {
        const double m0 = a.type == PKT_HERMITE_SEMIAUTO ? a.tangent * a.ease : a.tangent;
        const double m1 = b.type == PKT_HERMITE_SEMIAUTO ? b.tangent * b.ease : b.tangent;
        // Expanding the Hermite basis gives these coefficients for x⁰ to x³: y0; m0·len; 3y1 −
        // 2m0·len − 3y0 − m1·len; and 2y0 + m0·len − 2y1 + m1·len. Kept coefficients must
        // reproduce this order of operations bit for bit.
        return y0 + m0 * len * x + (3 * y1 - 2 * m0 * len - 3 * y0 - m1 * len) * x * x +
               (2 * y0 + m0 * len - 2 * y1 + m1 * len) * x * x * x;
    }
    if (a.type == PKT_STEP) return y0;
    return y0 + (y1 - y0) * x;
}

// True when the values are equal with the same sign bit, so 0 and −0 count as different, or when
// both are NaN.
bool SameBits(double a, double b) {
    return a == b ? std::signbit(a) == std::signbit(b) : std::isnan(a) && std::isnan(b);
}

TEST_F(ParameterEval, KeptCoefficientsGiveTheWholeFormulaBitForBit) {
    // Random curves of 2 to 50 keys of every type (and one unknown), semi-automatic eases,
    // user tangents, keys sharing a time, periods, large and tiny values; each evaluated at
    // random times, on key times and on the half-step edges, through the kept coefficients
    // and, after a write that marks them out of date, through the per-call path.
    std::mt19937_64 rng(33);
    std::uniform_real_distribution<double> unit(0.0, 1.0), sign(-1.0, 1.0);
    const int periods[] = {0, 0, 360, 5, -7};
    const double scales[] = {1, 10, 1e-6, 1e9};
    long compared = 0;
    for (int curve = 0; curve < 3000; ++curve) {
        // A third of the curves have exactly two keys, a third 2 to 10, and a third 2 to 50.
        const int n = 2 + int(unit(rng) * (curve % 3 == 0 ? 1 : curve % 3 == 1 ? 9 : 49));
        const double scale = scales[curve % 4];
        std::vector<K> ks;
        for (int i = 0; i < n; ++i) {
            // About one key in twenty repeats the previous key's time, so keys sharing a time are
            // covered.
            const double time = (i > 0 && unit(rng) < 0.05) ? ks.back().time : unit(rng);
            // Types come from int(unit × 5), and about 3% get 7, the one unknown type here, which
            // must follow the linear branch.
            const int type = unit(rng) < 0.03 ? 7 : int(unit(rng) * 5);
            ks.push_back({time, scale * sign(rng), type, scale * sign(rng) * 10, sign(rng) * 4});
        }
        std::sort(ks.begin(), ks.end(), [](const K& a, const K& b) { return a.time < b.time; });
        Parameter_cls p = MakeParam(ks, periods[curve % 5]);
        // A curve built through MakeParam already holds coefficients for its period.
        ASSERT_NE(p.keys.Segments(p.periodic.value), nullptr);
        const double eps = curve % 2 ? 0.01 : 0.0;
        std::vector<double> times;
        // Times run from −0.1 to 1.1, so both ends of the curve are crossed.
        for (int j = 0; j < 300; ++j) times.push_back(unit(rng) * 1.2 - 0.1);
        // Each key time is also tried exactly, right on its half-step edge, just past that edge,
        // and just after the key.
        for (const ParamKey_cls& k : p.keys.Keys())
            for (double d : {0.0, -eps / 2, -eps / 2 + 1e-12, 1e-12}) times.push_back(k.time + d);
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 1) {
                p.keys.Edit();  // a write that changes nothing: the per-call path
                ASSERT_EQ(p.keys.Segments(p.periodic.value), nullptr);
            }
            for (double t : times) {
                const double got = p.Evaluate(t, eps);
                const double want = WholeFormula(p.keys.Keys(), p.periodic.value, true, t, eps);
                ASSERT_TRUE(SameBits(got, want)) << std::hexfloat << "curve " << curve << " t " << t
                                                 << " pass " << pass << ": " << got << " vs " << want;
                ++compared;
            }
        }
    }
    // 3000 curves, two passes and at least 300 times each already give 1.8 million comparisons;
    // the key-time points make up the rest.
    EXPECT_GT(compared, 2000000);
}

TEST_F(ParameterEval, DirectWritesAreNeverEvaluatedFromOldCoefficients) {
    // Each row writes the keys (or the period) without any edit operation; the value at t,
    // in the segment from the middle key, must be that of the written curve at once, and the
    // coefficients must be out of date until an edit builds them again.
    struct Write {
        const char* what;
        std::function<void(Parameter_cls&)> write;
    };
    const std::vector<Write> writes = {
        {"a value through []", [](Parameter_cls& p) { p.keys[1].value = 30; }},
        {"a time through []", [](Parameter_cls& p) { p.keys[1].time = 0.9; }},
        {"a type", [](Parameter_cls& p) { p.keys[1].type = PKT_LINEAR; }},
        {"a tangent", [](Parameter_cls& p) { p.keys[1].tangent = -50; }},
        {"an ease of a semi-automatic key",
         [](Parameter_cls& p) { p.keys[1].type = PKT_HERMITE_SEMIAUTO, p.keys[1].ease = 3; }},
        {"through an iterator", [](Parameter_cls& p) { (p.keys.begin() + 1)->value = -4; }},
        {"through back()", [](Parameter_cls& p) { p.keys.back().value = 2; }},
        {"an added key", [](Parameter_cls& p) {
             ParamKey_cls k;
             k.time = 0.75, k.value = 100;
             p.keys.insert(p.keys.begin() + 2, k);
         }},
        {"an erased key", [](Parameter_cls& p) { p.keys.erase(p.keys.begin() + 1); }},
        {"a whole vector", [](Parameter_cls& p) {
             std::vector<ParamKey_cls> v = p.keys.Keys();
             v[2].value = -8;
             p.keys = v;
         }},
        {"the period read from text", [](Parameter_cls& p) { p.periodic.value = 7; }},
    };
    const double t = 0.55;
    for (const Write& w : writes) {
        // The curve has a Hermite key with tangent 12, an automatic middle key and a linear end. t
        // = 0.55 lies in the segment from the middle key, so each row's write must change the
        // value there, which the EXPECT_NE below checks.
        Parameter_cls p = MakeParam({{0, 1, PKT_HERMITE}, {0.5, 4, PKT_HERMITE_AUTO}, {1, -2}});
        p.keys[0].tangent = 12;
        p.UpdateAutoTangents();
        const double before = p.Evaluate(t, 0);
        w.write(p);
        // Every one of these writes must leave Segments null, so Evaluate falls back to the whole
        // formula. UpdateAutoTangents builds the coefficients again for the written curve.
        EXPECT_EQ(p.keys.Segments(p.periodic.value), nullptr) << w.what;
        const double want = WholeFormula(p.keys.Keys(), p.periodic.value, true, t, 0);
        EXPECT_NE(want, before) << w.what << ": the row must change the value";
        EXPECT_TRUE(SameBits(p.Evaluate(t, 0), want)) << w.what;
        p.UpdateAutoTangents();
        EXPECT_NE(p.keys.Segments(p.periodic.value), nullptr) << w.what;
        EXPECT_TRUE(SameBits(p.Evaluate(t, 0), WholeFormula(p.keys.Keys(), p.periodic.value, true, t, 0)))
            << w.what << " (built again)";
    }
}

// Selection flags do not change the curve, so selecting and deselecting keep the coefficients.
// SetPeriod changes the curve and builds them again for the new period.
TEST_F(ParameterEval, SelectionKeepsTheCoefficients) {
    Parameter_cls p = MakeParam({{0, 1, PKT_HERMITE_AUTO}, {0.5, 4, PKT_HERMITE_AUTO}, {1, -2}});
    p.SelectKeyAt(0.5, 0.01, 0, 1);
    p.SelectKeysNear(0.0, 0.01, 1, 0.5, false);
    p.SelectKeysInRect(0.9, 1.1, 0, 0, true);
    EXPECT_EQ(p.GetSelectedKeyCount(), 3);
    p.DeselectKeys();
    EXPECT_EQ(p.GetSelectedKeyCount(), 0);
    EXPECT_NE(p.keys.Segments(p.periodic.value), nullptr);
    p.SetPeriod(360);
    EXPECT_NE(p.keys.Segments(p.periodic.value), nullptr) << "SetPeriod builds them for its period";
}

// ---------------------------------------------------------------- searches

class ParameterSearch : public ParamTest {};

// Two window rules show in these rows. FindKeyNear takes its width as a full distance and is
// strict: 0.52, at 0.02 from 0.5, is found, while 0.53, at 0.03, is not. FindLastKeyWithin takes
// half its width on each side: 0.504 is within 0.005, but 0.51 is not strictly within 0.01. A time
// equal to the last key inserts after it, at index 3.
TEST_F(ParameterSearch, KeySearchesAroundKeys) {
    Parameter_cls p = MakeParam({{0, 0}, {0.5, 1}, {1, 2}});
    struct S { const char* what; int got; int expected; };
    const std::vector<S> cases = {
        {"FindKey at key", p.FindKey(0.502, -1, 0), 1},
        {"FindKey half-open: lower edge inside", p.FindKey(0.505, -1, 0), 1},
        {"FindKey miss", p.FindKey(0.3, -1, 0), -1},
        {"FindKey orBefore between keys", p.FindKey(0.3, -1, 1), 0},
        {"FindKey orBefore after all", p.FindKey(1.3, -1, 1), 2},
        {"FindKey orBefore before all", p.FindKey(-0.3, -1, 1), 0},
        {"FindKeyNear", p.FindKeyNear(0.52, 0.03), 1},
        {"FindKeyNear strict", p.FindKeyNear(0.53, 0.03), -1},
        {"GetInsertIndex", p.GetInsertIndex(0.3, -1), 1},
        {"GetInsertIndex at end", p.GetInsertIndex(1, -1), 3},
        {"Neighbour at key +1", p.NeighbourKeyIndex(0.5, 1), 2},
        {"Neighbour at last key +1 clamps", p.NeighbourKeyIndex(1, 1), 2},
        {"Neighbour between -1", p.NeighbourKeyIndex(0.7, -1), 1},
        {"Neighbour between +1", p.NeighbourKeyIndex(0.7, 1), 2},
        {"Neighbour other dir", p.NeighbourKeyIndex(0.7, 5), 0},
        {"FindLastKeyWithin", p.FindLastKeyWithin(0.504, 0.01), 1},
        {"FindLastKeyWithin strict", p.FindLastKeyWithin(0.51, 0.02), -1},
    };
    for (const S& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
    EXPECT_EQ(p.GetNextKeyTime(0.5, -1), 1);
    EXPECT_EQ(p.GetNextKeyTime(1, -1), 1);
    EXPECT_EQ(p.GetPrevKeyTime(0.5, -1), 0);
    EXPECT_EQ(p.GetPrevKeyTime(0, -1), 0);
    // 0.996 lies within the default half step (0.005) of the key at 1, and 0.9 does not. Once time
    // dependence is cleared, every time counts as being at a key.
    EXPECT_TRUE(p.HasKeyAt(0.996, -1));
    EXPECT_FALSE(p.HasKeyAt(0.9, -1));
    p.SetTimeDependentValue(false);
    EXPECT_TRUE(p.HasKeyAt(0.9, -1));
}

// Each click either hits a key within 0.02 of its time or misses. The rows step through exclusive,
// additive, repeated and missed clicks, counting the selection after each.
TEST_F(ParameterSearch, ClickSelection) {
    Parameter_cls p = MakeParam({{0, 0}, {0.5, 1}, {1, 2}});
    p.keys[2].selected = 1;
    p.SelectKeyAt(0.51, 0.02, 0, 1);  // exclusive click on key 1
    EXPECT_EQ(p.GetFirstSelectedKey(), 1);
    EXPECT_EQ(p.GetSelectedKeyCount(), 1);
    p.SelectKeyAt(0.99, 0.02, 1, 0);  // additive click on key 2
    EXPECT_EQ(p.GetSelectedKeyCount(), 2);
    p.SelectKeyAt(0.51, 0.02, 0, 1);  // click on an already selected key keeps the others
    EXPECT_EQ(p.GetSelectedKeyCount(), 2);
    p.SelectKeyAt(0.3, 0.02, 1, 1);   // additive miss keeps the selection
    EXPECT_EQ(p.GetSelectedKeyCount(), 2);
    p.SelectKeyAt(0.3, 0.02, 0, 1);   // plain miss clears it
    EXPECT_EQ(p.GetSelectedKeyCount(), 0);
}

// SelectKeysNear tests strictly inside. Value 1 lies exactly 0.5 from 1.5, on the edge, and is not
// taken, while from 1.4 it is only 0.4 away. SelectKeysInRect orders its bounds, so (1, 0.5) spans
// the same times as (0.5, 1). Equal value bounds leave only the time test.
TEST_F(ParameterSearch, BoxAndRectangleSelection) {
    Parameter_cls p = MakeParam({{0, 0}, {0.5, 1}, {1, 2}});
    EXPECT_FALSE(p.SelectKeysNear(0.5, 0.1, 1.5, 0.5, false));  // value 1 not strictly inside
    EXPECT_TRUE(p.SelectKeysNear(0.5, 0.1, 1.4, 0.5, false));
    EXPECT_TRUE(p.HasSelectedKeyNear(0.5, 0.1, 1, 0.1));
    p.DeselectKeys();
    EXPECT_TRUE(p.SelectKeysInRect(1, 0.5, 5, -5, true));  // ranges are ordered
    EXPECT_EQ(p.GetSelectedKeyCount(), 2);
    p.DeselectKeys();
    EXPECT_TRUE(p.SelectKeysInRect(0, 0.6, 3, 3, true));  // equal y: time test only
    EXPECT_EQ(p.GetSelectedKeyCount(), 2);
    EXPECT_TRUE(p.SelectKeysInRect(0, 1, 0.5, 3, false));
    EXPECT_EQ(p.GetSelectedKeyCount(), 1);
}

// Each key time in range marks a frame and is reported once, in key order: 0.249 lands on frame 25
// and 1 on frame 100. 1.5 would be frame 150, beyond the 101 marks, so it is neither marked nor
// reported.
TEST_F(ParameterSearch, MarkKeyFrames) {
    Parameter_cls p = MakeParam({{0, 0}, {0.249, 1}, {1, 2}, {1.5, 3}});
    std::vector<bool> marks(101, false);
    std::vector<int> dataFrames;
    p.MarkKeyFrames(marks, [&](int f) { dataFrames.push_back(f); });
    EXPECT_TRUE(marks[0]);
    EXPECT_TRUE(marks[25]);  // 24.9 + 0.1
    EXPECT_TRUE(marks[100]);
    EXPECT_EQ(dataFrames, (std::vector<int>{0, 25, 100}));  // 150 is outside
}

// ---------------------------------------------------------------- text

class ParameterText : public ParamTest {};

// A periodic curve with a linear, an automatic and a step key, plus one left at the default type.
// The time 0.123456789 uses all nine decimals of the key line.
Parameter_cls ThreeTypes() {
    Parameter_cls p = MakeParam({{0, 1.25, PKT_LINEAR}, {0.123456789, -2, PKT_HERMITE_AUTO},
                                 {0.75, 360.5, PKT_STEP}, {1, 4}},
                                360);
    return p;
}

// Reads the first line as the block header, hands the stream and that line to ReadText, and
// returns what the parameter then writes, for comparison with the text that was read.
std::string ReadBack(Parameter_cls& into, const std::vector<std::string>& lines) {
    ParamTextStream_cls in(lines);
    std::string first;
    in.ReadLine(first);
    into.ReadText(in, first);
    return into.WriteText();
}

// A key line holds the time with nine decimals, the type as an integer, then value, tangent and
// ease with six decimals each, followed by a trailing space and CR LF.
TEST_F(ParameterText, KeyLineFormat) {
    ParamKey_cls k;
    k.time = 0.5;
    k.type = 1;
    k.value = 2;
    EXPECT_EQ(k.WriteText(), "0.500000000 1 2.000000 0.000000 0.000000 \r\n");
}

TEST_F(ParameterText, WriteReadWriteIsByteIdentical) {
    Parameter_cls p = ThreeTypes();
    const std::string text = p.WriteText();
    // The label and item-count lines end in LF and the setting lines in CR LF, so the reader must
    // accept both endings.
    const std::string head = "Parameter_X\ntimeDepend=1\r\nperiodic=360\r\nitemnum 4\n";
    EXPECT_EQ(text.substr(0, head.size()), head);

    Parameter_cls q("Other X", "X", 0, 0);
    EXPECT_EQ(ReadBack(q, platform::SplitLines(text)), text);
    EXPECT_EQ(q.GetPeriod(), 360);
    EXPECT_TRUE(q.IsTimeDependent());
    ASSERT_EQ(q.GetKeyCount(), 4);
    EXPECT_EQ(q.keys[1].type, PKT_HERMITE_AUTO);
    EXPECT_NEAR(q.keys[1].time, 0.123456789, 1e-12);
    EXPECT_EQ(q.keys[2].type, PKT_STEP);

    // Lines split at LF only still carry their CR: the reader takes them too.
    std::vector<std::string> raw;
    size_t start = 0;
    // Splits at LF only, so each CR LF line keeps its CR.
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') {
            raw.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    Parameter_cls r("R X", "X", 0, 0);
    EXPECT_EQ(ReadBack(r, raw), text);
}

// Keys closer together than the nine decimals of the key line, and values whose chords
// overflow: the text reads back to the very same keys (so the tangents computed from them
// are the same too), writes the same text again, and holds no infinite number.
TEST_F(ParameterText, CloseKeysAndHugeValuesReadBackExactly) {
    const std::vector<std::vector<K>> curves = {
        {{0.1234567891, 1.0, PKT_HERMITE_AUTO}, {0.1234567894, 2.0000001, PKT_HERMITE_AUTO},
         {0.5, 1.0 / 3.0, PKT_HERMITE_SEMIAUTO, 0, 0.7}},
        {{0, -1e308, PKT_HERMITE_AUTO}, {1e-300, 1e308, PKT_HERMITE_AUTO}, {1, 0, PKT_HERMITE_AUTO}},
        {{-1e308, 5, PKT_HERMITE_AUTO}, {1e308, -5, PKT_HERMITE_AUTO}},
    };
    // For each curve the checks are: finite tangents and eases, no "inf" in the text, the same
    // text on a second write, and keys that read back equal field by field.
    for (size_t c = 0; c < curves.size(); ++c) {
        Parameter_cls p = MakeParam(curves[c]);
        for (const ParamKey_cls& k : p.keys) {
            EXPECT_TRUE(std::isfinite(k.tangent)) << c;
            EXPECT_TRUE(std::isfinite(k.ease)) << c;
        }
        const std::string text = p.WriteText();
        EXPECT_EQ(text.find("inf"), std::string::npos) << text;
        Parameter_cls q("Other X", "X", 0, 0);
        EXPECT_EQ(ReadBack(q, platform::SplitLines(text)), text) << c;
        ASSERT_EQ(q.GetKeyCount(), p.GetKeyCount());
        for (int i = 0; i < p.GetKeyCount(); ++i) {
            EXPECT_EQ(q.keys[i].time, p.keys[i].time) << c << " " << i;
            EXPECT_EQ(q.keys[i].value, p.keys[i].value) << c << " " << i;
            EXPECT_EQ(q.keys[i].tangent, p.keys[i].tangent) << c << " " << i;
        }
    }
}

// A periodic curve with key values far beyond what one period can move (a damaged or
// hand-edited project): reading and evaluating it must end, and it writes back as read.
TEST_F(ParameterText, PeriodicKeysBeyondThePeriodsPrecisionDoNotHang) {
    const std::string text = testsupport::ReadFile(
        std::string(PT_SOURCE_DIR) + "/tests/timeline/fixtures/periodic_key_value_beyond_precision.txt");
    std::vector<std::string> lines = platform::SplitLines(text);
    lines.erase(lines.begin(), lines.begin() + 3);  // the group's header lines
    Parameter_cls p("Obj Translate x", "x", 0, 0);
    const std::string written = ReadBack(p, lines);
    ASSERT_EQ(p.GetKeyCount(), 3);
    EXPECT_EQ(p.GetPeriod(), 360);
    EXPECT_GT(p.keys[1].value, 4e79);
    // Only that each evaluation returns is checked, not the values themselves.
    for (double t : {0.3, 0.6, 0.9}) (void)p.GetValue(t, 0);
    Parameter_cls q("Obj Translate x", "x", 0, 0);
    EXPECT_EQ(ReadBack(q, platform::SplitLines(written)), written);
}

// WriteText under the locale must give the same dot-separated text, and reading that text under it
// must give 1.25, not a value cut off at the dot.
TEST_F(ParameterText, DecimalCommaLocaleChangesNothing) {
    Parameter_cls p = ThreeTypes();
    const std::string text = p.WriteText();
    testsupport::CommaLocale comma;
    if (!comma.Ok()) GTEST_SKIP() << "no decimal-comma locale on this machine";
    EXPECT_EQ(p.WriteText(), text);
    Parameter_cls q("Q X", "X", 0, 0);
    EXPECT_EQ(ReadBack(q, platform::SplitLines(text)), text);
    ASSERT_GE(q.GetKeyCount(), 1);
    EXPECT_NEAR(q.keys[0].value, 1.25, 1e-12);
}

// A block headed with another label is left alone: the curve is unchanged and no line is consumed.
TEST_F(ParameterText, ForeignBlockChangesNothing) {
    Parameter_cls p = ThreeTypes();
    const auto before = Shape(p);
    std::vector<std::string> lines = {"timeDepend=0", "itemnum 0"};
    ParamTextStream_cls in(lines);
    p.ReadText(in, "Parameter_Y");
    EXPECT_EQ(Shape(p), before);
    EXPECT_EQ(in.Position(), 0u);
}

// A block belongs to the parameter whose whole label its first line names: one label
// contained in another ("X" in "XY") never takes the other's block.
TEST_F(ParameterText, OnlyTheWholeLabelTakesTheBlock) {
    Parameter_cls x("Group X", "X", 0, 0);
    Parameter_cls xy("Group XY", "XY", 0, 0);
    const std::string block = "\ntimeDepend=1\r\nperiodic=0\r\nitemnum 1\n"
                              "0.500000000 1 7.000000 0.000000 0.000000 \r\n";
    struct Case {
        const char* head;
        bool x;   // the parameter "X" takes it
        bool xy;  // the parameter "XY" takes it
    };
    const Case cases[] = {
        {"Parameter_X", true, false},
        {"Parameter_X\r", true, false},
        {"Parameter_XY", false, true},
        {"Parameter_XYZ", false, false},
        {"Parameter_", false, false},
        {"Old Parameter_X", false, false},
        {"Parameter_x", false, false},
    };
    // ReadLine consumes the header line before ReadText is called, so a refused block leaves the
    // stream at 1 and a taken one leaves it at the end. The match is case-sensitive and must cover
    // the whole label, though a trailing CR is accepted.
    for (const Case& c : cases) {
        for (Parameter_cls* p : {&x, &xy}) {
            Parameter_cls fresh(p->registryName, p->label, 0, 0);
            const auto before = Shape(fresh);
            const std::vector<std::string> lines = platform::SplitLines(c.head + block);
            ParamTextStream_cls in(lines);
            std::string first;
            in.ReadLine(first);
            fresh.ReadText(in, c.head);
            const bool took = p == &x ? c.x : c.xy;
            if (took) {
                ASSERT_EQ(fresh.GetKeyCount(), 1) << c.head << " / " << p->label;
                EXPECT_EQ(fresh.keys[0].value, 7.0);
                EXPECT_TRUE(in.AtEnd());
            } else {
                EXPECT_EQ(Shape(fresh), before) << c.head << " / " << p->label;
                EXPECT_EQ(in.Position(), 1u) << c.head << " / " << p->label;
            }
        }
    }
}

TEST_F(ParameterText, HandEditedValuesAreClamped) {
    struct C {
        const char* what;
        std::vector<std::string> lines;
        int keys;
        int period;
    };
    // A negative period is read as its size, 360. A negative count reads no keys, and without an
    // itemnum line no key lines are taken. A count past the end reads only the lines present, here
    // one.
    const std::vector<C> cases = {
        {"negative period", {"Parameter_X", "timeDepend=1", "periodic=-360", "itemnum 1",
                             "0.5 0 1 0 0"}, 1, 360},
        {"negative item count", {"Parameter_X", "timeDepend=1", "periodic=0", "itemnum -3",
                                 "0.5 0 1 0 0"}, 0, 0},
        {"no itemnum line", {"Parameter_X", "timeDepend=1", "0.5 0 1 0 0"}, 0, 0},
        {"count past the end", {"Parameter_X", "itemnum 1000", "0.5 0 1 0 0"}, 1, 0},
    };
    for (const C& c : cases) {
        Parameter_cls p("P X", "X", 0, 1);
        ReadBack(p, c.lines);
        EXPECT_EQ(p.GetKeyCount(), c.keys) << c.what;
        EXPECT_EQ(p.GetPeriod(), c.period) << c.what;
        p.GetValue(0.3, -1);  // must end
    }
}

TEST_F(ParameterText, BrokenKeyLineKeepsUnreadFieldsZero) {
    Parameter_cls p("P X", "X", 0, 1);
    // The fields of a key line are read left to right until one fails. "oops" stops the first line
    // after the value, so its tangent and ease stay 0. "0.5" alone sets only the time. A NaN time
    // is not taken, and the time stays 0.
    ReadBack(p, {"Parameter_X", "itemnum 3", "0.25 3 7.5 oops 9", "0.5", "nan 1 2 3 4"});
    ASSERT_EQ(p.GetKeyCount(), 3);
    EXPECT_EQ(p.keys[0].time, 0.25);
    EXPECT_EQ(p.keys[0].type, 3);
    EXPECT_EQ(p.keys[0].value, 7.5);
    EXPECT_EQ(p.keys[0].tangent, 0);
    EXPECT_EQ(p.keys[0].ease, 0);
    EXPECT_EQ(p.keys[1].time, 0.5);
    EXPECT_EQ(p.keys[1].value, 0);
    EXPECT_EQ(p.keys[2].time, 0);  // a non-number time is not taken
}

// With nothing selected the text is empty. Otherwise it holds the label line, the count of
// selected keys, and only their key lines, with none of the settings lines.
TEST_F(ParameterText, SelectedKeysText) {
    Parameter_cls p = ThreeTypes();
    EXPECT_EQ(p.SelectedKeysText(), "");
    p.keys[1].selected = 1;
    p.keys[3].selected = 1;
    EXPECT_EQ(p.SelectedKeysText(), "Parameter_X\nitemnum 2\n" + p.keys[1].WriteText() +
                                        p.keys[3].WriteText());
}

// A copy has its own period and time dependence, and changing them leaves the source's text alone.
// Assignment carries over everything WriteText shows.
TEST_F(ParameterText, CopyKeepsItsOwnSettings) {
    Parameter_cls p = ThreeTypes();
    Parameter_cls q(p);
    q.SetPeriod(5);
    q.SetTimeDependentValue(false);
    EXPECT_EQ(p.GetPeriod(), 360);
    EXPECT_NE(q.WriteText(), p.WriteText());
    EXPECT_NE(q.WriteText().find("periodic=5\r\n"), std::string::npos);
    Parameter_cls r("R X", "X", 0, 0);
    r = q;
    EXPECT_EQ(r.WriteText(), q.WriteText());
}

}  // namespace

namespace {

// A key line whose value no double holds is read as a field that is no number is: the
// reading stops there, and the key keeps what it held (a cleared key: 0). A project never
// brings back the largest double as a key value.
TEST_F(ParameterText, KeyValuesBeyondADoubleAreReadAsBadFields) {
    struct Case {
        const char* line;
        double value;    // the key's value after the read
        double tangent;  // and its tangent
    };
    // Values that overflow a double (1e400, −1e400) stop the read at the value, so the key keeps
    // 0. A tangent of 1e999 stops the line after the value 2.5 has been read. 1e-400 underflows to
    // 0, which is taken. 1e308 fits and is kept.
    const Case cases[] = {
        {"0.500000000 0 1e400 0.000000 0.000000 ", 0, 0},
        {"0.500000000 0 -1e400 0.000000 0.000000 ", 0, 0},
        {"0.500000000 3 2.5 1e999 0.000000 ", 2.5, 0},
        {"0.500000000 0 1e-400 0.000000 0.000000 ", 0, 0},  // too small: 0, which a double holds
        {"0.500000000 0 1e308 0.000000 0.000000 ", 1e308, 0},
    };
    for (const Case& c : cases) {
        Parameter_cls p("Q X", "X", 0, 0);
        const std::vector<std::string> lines = {"timeDepend=1", "periodic=0", "itemnum 1", c.line};
        ParamTextStream_cls in(lines);
        p.ReadText(in, "Parameter_X");
        ASSERT_EQ(p.GetKeyCount(), 1) << c.line;
        EXPECT_EQ(p.keys[0].value, c.value) << c.line;
        EXPECT_EQ(p.keys[0].tangent, c.tangent) << c.line;
        EXPECT_TRUE(std::isfinite(p.GetValue(0.75, -1))) << c.line;
    }
}

TEST_F(ParameterEval, CurvesThatWouldNotStayFiniteAreToldApart) {
    struct Case {
        const char* what;
        std::vector<K> keys;
        double t, value, ease;
        int type;
        bool finite;
    };
    const int L = PKT_LINEAR, SEMI = PKT_HERMITE_SEMIAUTO;
    const std::vector<Case> cases = {
        {"an ordinary key", {{0, 0}, {1, 10}}, 0.5, 3, 0, L, true},
        {"the largest double beside its negative", {{0, -1.7e308}, {1, 0}}, 1, 1.7e308, 0, L, false},
        {"the largest double alone", {{0, 0}}, 0, 1.7e308, 0, L, true},
        {"a huge ease on a sloping key", {{0, 0}, {0.5, 5, SEMI}, {1, 10}}, 0.5, 5, 1e308, SEMI, false},
        {"a huge ease on a linear key does nothing", {{0, 0}, {0.5, 5}, {1, 10}}, 0.5, 5, 1e308, L, true},
        {"an ease of 30", {{0, 0}, {0.5, 5, SEMI}, {1, 10}}, 0.5, 5, 30, SEMI, true},
        {"an automatic key between the largest doubles", {{0, 0}, {1, -1e308}}, 0.5, 1e308, 0, PKT_HERMITE_AUTO,
         false},
        {"an automatic key beside huge values that stay finite", {{0, 0}, {1, -1e300}}, 0.5, 1e300, 0,
         PKT_HERMITE_AUTO, true},
    };
    for (const Case& c : cases) {
        Parameter_cls p = MakeParam(c.keys);
        EXPECT_TRUE(p.IsCurveFinite()) << c.what;
        const auto before = Shape(p);
        EXPECT_EQ(p.StaysFiniteWithKey(c.t, c.value, c.ease, c.type), c.finite) << c.what;
        EXPECT_EQ(Shape(p), before) << c.what << ": the trial changed the curve";
    }
}

}  // namespace
