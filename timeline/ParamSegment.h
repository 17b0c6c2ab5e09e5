// The interpolation of one segment of a key-framed value: its polynomial coefficients, and
// the wrap of a periodic value toward its neighbour.
#pragma once

#include "timeline/ParamKey.h"

#include <cmath>
#include <cstdint>

/// The image of `b` (b + k * period) nearest to `a`; a tie keeps the image on b's side of
/// a. A period of 0 returns b; a negative period counts as its absolute value; non-finite
/// input returns b. Calls no library function (its floor and remainder are exact by hand),
/// so a loop evaluating periodic curves keeps its values in registers.
inline double WrapNearest(double a, double b, double period) {
    const double p = std::fabs(period);
    if (p == 0.0 || !std::isfinite(a) || !std::isfinite(b) || !std::isfinite(p)) return b;
    // Jump close first so that far-apart values take no long loop; the loops below then
    // settle the image exactly as the step-by-step rule does. k is the floor of the ratio:
    // at 2^52 and beyond every double is whole already.
    double k = (b - a) / p;
    if (std::fabs(k) < 0x1p52) {
        const double whole = static_cast<double>(static_cast<int64_t>(k));
        k = whole > k ? whole - 1.0 : whole;
    }
    if (k > 2.0) b -= (k - 1.0) * p;        // stays above a
    else if (k < -2.0) b -= (k + 1.0) * p;  // stays below a
    // Far beyond the period's precision the jump is not exact: take the remainder, with the
    // sign of the difference (NaN when the difference overflowed). Subtracting p times the
    // largest fitting power of two, then each smaller one, is exact at every step. Values
    // that one period no longer moves cannot be wrapped; the loops would never end.
    const double diff = b - a;
    if (std::fabs(diff) > 2.0 * p) {
        double r = diff - diff;
        if (std::isfinite(diff)) {
            r = std::fabs(diff);
            double d = p;
            while (d + d <= r) d += d;
            for (; d >= p; d *= 0.5)
                if (r >= d) r -= d;
            r = std::copysign(r, diff);
        }
        b = a + r;
    }
    if (b - p == b || b + p == b || a - p == a) return b;
    if (a < b) {
        while (b > a) b -= p;
        double up = b + p;
        if (a - b > up - a) b = up;
    } else {
        while (b < a) b += p;
        if (b - a > a - (b - p)) b -= p;
    }
    return b;
}

/// One segment's interpolation from key `a` to key `b` over x = (t - a.time) / len, len =
/// b.time - a.time, y0 = a.value and y1 the right value wrapped toward y0:
/// - Hermite types: y0 + first x + second x x + third x x x, where first = m0 len, second =
///   3 y1 - 2 m0 len - 3 y0 - m1 len, third = 2 y0 + m0 len - 2 y1 + m1 len (m0, m1 the
///   keys' tangents, times their ease for semi-automatic keys);
/// - every other type: first = y1 - y0, second = third = 0 (linear: y0 + first x).
/// Each coefficient is computed as written, so a value evaluated from them is the value of
/// the whole formula bit for bit.
struct ParamSegment_cls {
    double first = 0.0;
    double second = 0.0;
    double third = 0.0;

    /// The coefficients of the segment from `a` to `b` with the given period.
    static ParamSegment_cls Of(const ParamKey_cls& a, const ParamKey_cls& b, int period) {
        ParamSegment_cls s;
        const double len = b.time - a.time;
        const double y0 = a.value;
        // The right value is wrapped toward the left one when there is a period.
        const double y1 = period != 0 ? WrapNearest(y0, b.value, period) : b.value;
        if (IsHermite(a.type)) {
            // Semi-automatic keys scale their slope by their ease.
            const double m0 = a.type == PKT_HERMITE_SEMIAUTO ? a.tangent * a.ease : a.tangent;
            const double m1 = b.type == PKT_HERMITE_SEMIAUTO ? b.tangent * b.ease : b.tangent;
            s.first = m0 * len;
            s.second = 3 * y1 - 2 * m0 * len - 3 * y0 - m1 * len;
            s.third = 2 * y0 + m0 * len - 2 * y1 + m1 * len;
        } else {
            s.first = y1 - y0;
        }
        return s;
    }
    /// One unsigned compare picks the three Hermite types.
    static bool IsHermite(int32_t type) {
        return static_cast<uint32_t>(type) - PKT_HERMITE_AUTO <= PKT_HERMITE - PKT_HERMITE_AUTO;
    }
    /// The value at x of a segment starting at value y0 whose key has type `type`.
    double At(int32_t type, double y0, double x) const {
        if (IsHermite(type)) return y0 + first * x + second * x * x + third * x * x * x;
        if (type == PKT_STEP) return y0;
        return y0 + first * x;
    }
};

/// The value at x of the segment from `a` to `b` computed from the two keys: the same value
/// as from the segment's kept coefficients. Never inlined: it is the rare path of an
/// evaluation that is inlined in loops, and kept apart (and visibly writing no memory) it
/// leaves the loop's values in registers.
[[gnu::noinline]] inline double ParamSegmentValue(const ParamKey_cls& a, const ParamKey_cls& b, int period,
                                                  double x) {
    return ParamSegment_cls::Of(a, b, period).At(a.type, a.value, x);
}
