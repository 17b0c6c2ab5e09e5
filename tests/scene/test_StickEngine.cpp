// Stick lists: the distance search, stick files, the index check and the POV-Ray text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <tuple>

#include "scene/StickEngine.h"
#include "tests/support/PovRayProbe.h"
#include "tests/support/TestFiles.h"

namespace {

// Joins PT_SOURCE_DIR with the scene fixtures directory and the given file name; nothing checks
// that the file exists, so a wrong name only shows up as a load failure in the test that uses it.
std::string StickFixtureText(const std::string& name) { return std::string(PT_SOURCE_DIR) + "/tests/scene/fixtures/" + name; }

// Owns the storage that a StickFrame_cls only points into: positions as x, y, z triples, optional
// per-particle types and an optional draw order. The view returned by View keeps raw pointers into
// these vectors, so the test frame must outlive it and must not grow while the view is in use.
struct StickTestFrame {
    std::vector<float> pos;
    std::vector<uint8_t> types;
    std::vector<int> order;
    // The count is pos.size() / 3, rounded down. Empty types become nullptr, which AllPairs reads
    // as type 0 for every particle. An empty order leaves SetOrder uncalled. The tests pass
    // another source to mark other data at the same time.
    StickFrame_cls View(double time = 0.0, uint64_t source = 1) const {
        StickFrame_cls f;
        f.source = source;
        f.positions = pos.data();
        f.types = types.empty() ? nullptr : types.data();
        f.count = int64_t(pos.size() / 3);
        f.time = time;
        if (!order.empty()) f.SetOrder(order.data(), order.size());
        return f;
    }
};

// Each x becomes the point (x, 0, 0), so a pair's distance is just |xi - xj|. For {0, 1, 2.5} the
// distances are 1 (0-1), 2.5 (0-2) and 1.5 (1-2).
StickTestFrame OnXAxis(std::initializer_list<float> xs, std::initializer_list<uint8_t> types = {}) {
    StickTestFrame f;
    for (float x : xs) f.pos.insert(f.pos.end(), {x, 0, 0});
    f.types = types;
    return f;
}

using Stick = std::tuple<int, int, int, float>;

// Flattens the engine's four parallel arrays into tuples in stored order, so EXPECT_EQ checks the
// order and the exact float factors as well as membership.
std::vector<Stick> Sticks(const StickEngine_cls& e) {
    std::vector<Stick> s;
    for (size_t k = 0; k < e.Size(); ++k) s.emplace_back(e.First()[k], e.Second()[k], e.Classes()[k], e.Factors()[k]);
    return s;
}

// The defaults give spec type 0, which applies no type filter, and spec types 0 and 1. The comma
// expression assigns all six fields in one statement.
StickRule_cls Rule(int crit, float a, float b, int spec = 0, int sa = 0, int sb = 1) {
    StickRule_cls r;
    r.critType = crit, r.critA = a, r.critB = b, r.specType = spec, r.specA = sa, r.specB = sb;
    return r;
}

// The plain all-pairs loop in the workers' slice order: what every search must give.
std::vector<Stick> AllPairs(const StickFrame_cls& f, const StickRule_cls& r) {
    std::vector<Stick> out;
    // Positions a and b run over the draw order. OrderIndex turns them into particle indices, so
    // the first index of a stick is the one drawn earlier, not the smaller one.
    const size_t n = f.OrderSize();
    // Squared radii save a sqrt per pair. Squaring also makes a negative critA act like its size,
    // which the "negative A" case relies on.
    const float a2 = r.critA * r.critA, b2 = r.critB * r.critB;
    // Slice s covers order positions [s*n/8, (s+1)*n/8) using integer division, and the slices are
    // visited as 0, 7, 1, 6, 2, 5, 3, 4. With n = 4 only slices 7, 1, 5 and 3 are non-empty, so a
    // runs 3, 0, 2, 1. With types {0,1,0,1} and spec types 0 and 1, this gives the expected order
    // (0,1), (0,3), (2,3), (1,2).
    for (size_t k = 0; k < 4; ++k) {
        for (size_t s : {k, 7 - k}) {
            for (size_t a = s * n / 8; a < (s + 1) * n / 8; ++a) {
                for (size_t b = a + 1; b < n; ++b) {
                    const int i = f.OrderIndex(a), j = f.OrderIndex(b);
                    const int ti = f.types ? f.types[i] : 0, tj = f.types ? f.types[j] : 0;
                    // Spec type 1 keeps a pair only when its two types are specA and specB, in
                    // either order.
                    if (r.specType == 1 && !((ti == r.specA && tj == r.specB) || (ti == r.specB && tj == r.specA)))
                        continue;
                    const float* p = f.positions + 3 * i;
                    const float* q = f.positions + 3 * j;
                    // A NaN coordinate makes d2 NaN, so every comparison below is false and that
                    // particle joins nothing.
                    const float dx = p[0] - q[0], dy = p[1] - q[1], dz = p[2] - q[2];
                    const float d2 = dx * dx + dy * dy + dz * dz;
                    // The step rule joins pairs strictly closer than A, with factor 1; B plays no
                    // part.
                    if (r.critType == 0 && d2 < a2) out.emplace_back(i, j, 0, 1.0f);
                    // The ramp needs A != B. Otherwise the factor below would divide by zero, and
                    // no stick is made.
                    if (r.critType == 1 && r.critA != r.critB) {
                        // A distance exactly equal to A fails both d2 < a2 and a2 < d2, so it
                        // gives no stick, as the "ramp at exactly A" case expects.
                        if (d2 < a2) {
                            out.emplace_back(i, j, 0, 1.0f);
                        } else if (a2 < d2 && d2 < b2) {
                            // The factor falls linearly from 1 at A to 0 at B. For A = 1, B = 2
                            // and d = 1.5 it is (2 - 1.5) / (2 - 1) = 0.5.
                            out.emplace_back(i, j, 0, (r.critB - std::sqrt(d2)) / (r.critB - r.critA));
                        }
                    }
                    // The between rule needs A < d < B with strict bounds. A crit type other than
                    // 0, 1 or 2 adds nothing.
                    if (r.critType == 2 && a2 < d2 && d2 < b2) out.emplace_back(i, j, 0, 1.0f);
                }
            }
        }
    }
    return out;
}

TEST(StickEngine, DistanceRulesOnSmallFrames) {
    struct Case {
        const char* what;
        StickTestFrame frame;
        StickRule_cls rule;
        std::vector<Stick> expected;
    };
    // In "step" only distance 1 is below 1.2. In "between", with points 0, 0.5 and 1.8, the
    // distances are 0.5, 1.8 and 1.3, so the 0.5 pair falls below A and is left out. Class and
    // factor of a rule stick are always 0 and 1, except the ramp factor.
    const std::vector<Case> cases = {
        {"step joins the near pair only", OnXAxis({0, 1, 2.5f}), Rule(0, 1.2f, 2), {{0, 1, 0, 1.0f}}},
        {"ramp factor halfway", OnXAxis({0, 1.5f}), Rule(1, 1, 2), {{0, 1, 0, 0.5f}}},
        {"ramp below A is 1", OnXAxis({0, 0.5f}), Rule(1, 1, 2), {{0, 1, 0, 1.0f}}},
        {"ramp at exactly A joins nothing", OnXAxis({0, 1}), Rule(1, 1, 2), {}},
        {"ramp with A = B joins nothing", OnXAxis({0, 0.5f}), Rule(1, 1, 1), {}},
        {"between A and B", OnXAxis({0, 0.5f, 1.8f}), Rule(2, 1, 2), {{0, 2, 0, 1.0f}, {1, 2, 0, 1.0f}}},
        {"between excludes the near pair", OnXAxis({0, 0.5f}), Rule(2, 1, 2), {}},
        // In slice order: the draw-order slices 0, 7, 1, 6, 2, 5, 3, 4 of eighths.
        {"types A and B in either order", OnXAxis({0, 0.1f, 0.2f, 0.3f}, {0, 1, 0, 1}), Rule(0, 1, 2, 1, 0, 1),
         {{0, 1, 0, 1.0f}, {0, 3, 0, 1.0f}, {2, 3, 0, 1.0f}, {1, 2, 0, 1.0f}}},
        {"unknown crit type", OnXAxis({0, 0.1f}), Rule(3, 1, 2), {}},
        {"unknown spec type", OnXAxis({0, 0.1f}), Rule(0, 1, 2, 2), {}},
        {"one particle", OnXAxis({0}), Rule(0, 1, 2), {}},
        {"negative A squares like its size", OnXAxis({0, 0.5f}), Rule(0, -1, 2), {{0, 1, 0, 1.0f}}},
    };
    // Each case gets a fresh engine. Several cases share the time, source, count and rule, and a
    // reused engine would keep the previous case's list instead of computing again.
    for (const Case& c : cases) {
        StickEngine_cls e;
        const StickFrame_cls f = c.frame.View();
        e.Compute(&f, c.rule);
        EXPECT_EQ(Sticks(e), c.expected) << c.what;
    }
}

TEST(StickEngine, SearchMatchesAllPairsForEveryThreadCount) {
    // The fixed seed makes the cloud, and so every expected list, the same on each run.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-3, 3);
    StickTestFrame fr;
    const int n = 1500;
    for (int i = 0; i < n; ++i) {
        // Scaling z by 0.1 packs the points into a thin slab, which gives many close pairs for the
        // small radii below.
        fr.pos.insert(fr.pos.end(), {u(rng), u(rng), u(rng) * 0.1f});
        fr.types.push_back(uint8_t(i % 3));
    }
    // Not every particle is drawn, and not in index order; two at the same place.
    for (int i = n - 1; i >= 0; --i)
        if (i % 5) fr.order.push_back(i);
    // Particle 11 takes particle 12's position. This gives a pair at distance 0, which the step
    // and ramp rules join and the between rule does not, because 0 is not above A.
    fr.pos[3 * 11 + 0] = fr.pos[3 * 12 + 0], fr.pos[3 * 11 + 1] = fr.pos[3 * 12 + 1], fr.pos[3 * 11 + 2] = fr.pos[3 * 12 + 2];
    // A NaN x coordinate: particle 13 must join nothing in the engine, just as in AllPairs.
    fr.pos[3 * 13] = NAN;
    const StickFrame_cls f = fr.View();
    for (const StickRule_cls& r : {Rule(0, 0.2f, 0), Rule(1, 0.1f, 0.3f), Rule(2, 0.15f, 0.25f), Rule(0, 0.3f, 0, 1, 1, 2),
                                   Rule(0, INFINITY, 0)}) {
        // AllPairs is the reference. The engine must match it exactly, including the order of the
        // sticks.
        std::vector<Stick> expected = AllPairs(f, r);
        // The floor of ten sticks keeps each finite rule from passing by comparing two empty
        // lists.
        if (std::isfinite(r.critA)) {
            ASSERT_GT(expected.size(), 10u);
        }
        // The 4-worker run must give the same list in the same order as the single worker, so the
        // workers' slices must come back in the slice order AllPairs uses.
        for (int threads : {1, 4}) {
            StickEngine_cls e;
            e.Compute(&f, r, threads);
            EXPECT_EQ(Sticks(e), expected) << "crit " << r.critType << ", " << threads << " threads";
        }
    }
}

TEST(StickEngine, UnchangedTimeAndRuleKeepTheList) {
    StickTestFrame fr = OnXAxis({0, 1, 2.5f});
    StickEngine_cls e;
    StickFrame_cls f = fr.View(5.0);
    e.Compute(&f, Rule(0, 1.2f, 2));
    ASSERT_EQ(e.Size(), 1u);
    // Moving particle 1 to x = 10 would break the 0-1 stick if the list were computed again.
    // Getting the old stick back shows that it was kept.
    fr.order = {2, 1, 0};  // another draw order, same time and rule: nothing recomputed
    fr.pos[3] = 10;
    f = fr.View(5.0);
    e.Compute(&f, Rule(0, 1.2f, 2));
    EXPECT_EQ(Sticks(e), (std::vector<Stick>{{0, 1, 0, 1.0f}}));
    // With A = 3 and order 2, 1, 0, the points are 0, 10 and 2.5. Only particles 0 and 2 are
    // closer than 3 (distance 2.5), and 2 comes first in the draw order, hence (2, 0).
    e.Compute(&f, Rule(0, 3, 2));  // a new rule computes again, in the new order
    EXPECT_EQ(Sticks(e), (std::vector<Stick>{{2, 0, 0, 1.0f}}));
    // A null frame leaves the current list alone rather than clearing it.
    e.Compute(nullptr, Rule(0, 5, 2));  // no frame: the list stays
    EXPECT_EQ(e.Size(), 1u);

    // Other data (another sequence, or the file loaded again) at the same time, with the
    // same count and rule: its own pairs, not the old ones.
    StickTestFrame other = OnXAxis({0, 5, 5.5f});
    // Source 2 marks the data as different, so the list is computed again. The distances are 5,
    // 5.5 and 0.5, and only the pair 1-2 is closer than 3.
    f = other.View(5.0, 2);
    e.Compute(&f, Rule(0, 3, 2));
    EXPECT_EQ(Sticks(e), (std::vector<Stick>{{1, 2, 0, 1.0f}}));
    // Particle 1 moves to 100, but the source, time, count and rule are all unchanged. The kept
    // list shows that the positions themselves are not compared.
    other.pos[3] = 100;  // the same data again: the list is kept
    f = other.View(5.0, 2);
    e.Compute(&f, Rule(0, 3, 2));
    EXPECT_EQ(Sticks(e), (std::vector<Stick>{{1, 2, 0, 1.0f}}));
}

TEST(StickEngine, TextStickFiles) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<Stick> expected;
        int64_t skipped;
    };
    // A sign is accepted on each field. Classes past a byte, such as -1 or 300, end up as 255.
    // Text glued to a number ends the line's fields after that number. Lines after an empty line
    // are never read. A line without numbers counts in skippedLines.
    const std::vector<Case> cases = {
        {"two numbers", "4 5\n", {{4, 5, 0, 1.0f}}, 0},
        {"with a class", "4 5 3\n", {{4, 5, 3, 1.0f}}, 0},
        {"with class and factor", "4 5 3 0.25\n", {{4, 5, 3, 0.25f}}, 0},
        {"a factor with an exponent", "4 5 3 2.5e-1\n", {{4, 5, 3, 0.25f}}, 0},
        {"a factor that is not finite counts as none", "4 5 3 nan\n6 7 1 -inf\n",
         {{4, 5, 3, 1.0f}, {6, 7, 1, 1.0f}}, 0},
        {"a sign before the numbers", "+4 +5 -1 +0.5\n", {{4, 5, 255, 0.5f}}, 0},
        {"a number that stops a field", "4 5x 3\n", {{4, 5, 0, 1.0f}}, 0},
        {"an empty line ends the list", "1 2\n\n3 4\n", {{1, 2, 0, 1.0f}}, 0},
        {"CR alone ends lines", "1 2\r3 4\r", {{1, 2, 0, 1.0f}, {3, 4, 0, 1.0f}}, 0},
        {"a header line is skipped", "first second\n1 2\n", {{1, 2, 0, 1.0f}}, 1},
        {"a last line without end", "1 2", {{1, 2, 0, 1.0f}}, 0},
        {"class beyond a byte", "1 2 300\n", {{1, 2, 255, 1.0f}}, 0},
        {"tabs and blanks", "\t7 \t 8 \n", {{7, 8, 0, 1.0f}}, 0},
        {"empty file", "", {}, 0},
    };
    for (const Case& c : cases) {
        StickEngine_cls e;
        const StickParseResult_cls r = e.ParseBytes(c.text, false);
        EXPECT_TRUE(r.ok) << c.what;
        EXPECT_EQ(Sticks(e), c.expected) << c.what;
        EXPECT_EQ(r.skippedLines, c.skipped) << c.what;
    }
}

TEST(StickEngine, BondFilesAndTheirFaults) {
    struct Case {
        const char* file;
        bool ok;
        const char* messagePart;
        size_t sticks;
    };
    const std::vector<Case> cases = {
        {"two_sticks.bond", true, "", 2},
        {"one_byte_too_many.bond", false, "byte 9: the count 2 needs 29 bytes, the file has 30", 0},
        {"wrong_magic.bond", false, "byte 0", 0},
        {"count_negative.bond", false, "count -1", 0},
        {"shorter_than_header.bond", false, "at least 13 bytes", 0},
    };
    // A failed load leaves no sticks, and the error names both the file and the cause.
    for (const Case& c : cases) {
        StickEngine_cls e;
        std::string error;
        EXPECT_EQ(e.LoadBond(StickFixtureText(c.file), 0, 0, &error), c.ok) << c.file;
        EXPECT_EQ(e.Size(), c.sticks) << c.file;
        if (!c.ok) {
            EXPECT_NE(error.find(c.file), std::string::npos) << error;
            EXPECT_NE(error.find(c.messagePart), std::string::npos) << error;
            // A broken .bond file is read again on the next draw (it may be being written).
            EXPECT_FALSE(e.LoadBond(StickFixtureText(c.file), 0, 0)) << c.file;
        }
    }
    StickEngine_cls e;
    ASSERT_TRUE(e.LoadBond(StickFixtureText("two_sticks.bond"), 0, 0));
    EXPECT_EQ(Sticks(e), (std::vector<Stick>{{0, 1, 0, 1.0f}, {1, 2, 0, 1.0f}}));
    // LoadBond also takes a text file, with classes and factors, and its list replaces the one
    // read from the .bond file.
    ASSERT_TRUE(e.LoadBond(StickFixtureText("classes_and_factors.txt"), 0, 0));
    EXPECT_EQ(Sticks(e), (std::vector<Stick>{{0, 1, 0, 1.0f}, {1, 2, 3, 1.0f}, {2, 0, 0, 0.25f}}));
}

TEST(StickEngine, StickPathPatterns) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir.File("bond0012.txt"), "0 1\n");
    StickEngine_cls e;
    // The first %d takes the frame, 12, with its width flag, and the third argument is used for
    // the second %d. The call returns true once the file is read.
    ASSERT_TRUE(e.LoadBond(dir.File("bond%04d.txt"), 12, 3));
    EXPECT_EQ(e.StickPath(), dir.File("bond0012.txt"));
    EXPECT_EQ(e.Size(), 1u);
    // The same frame again reads nothing, even when the file changed meanwhile.
    testsupport::WriteFile(dir.File("bond0012.txt"), "0 1\n1 2\n");
    // The same expanded path for the same frame returns true without reading, so the list keeps
    // one stick.
    EXPECT_TRUE(e.LoadBond(dir.File("bond%04d.txt"), 12, 3));
    EXPECT_EQ(e.Size(), 1u);
    // StickTestFrame and mask both in the name; "%s" is literal text, never a conversion.
    testsupport::WriteFile(dir.File("b5_m3%s.txt"), "2 3\n");
    // The frame and the mask fill "b%d_m%d" in turn, so the file read is b5_m3%s.txt.
    EXPECT_TRUE(e.LoadBond(dir.File("b%d_m%d%s.txt"), 5, 3));
    EXPECT_EQ(Sticks(e), (std::vector<Stick>{{2, 3, 0, 1.0f}}));
    std::string error;
    // A pattern with three number fields is refused and the list is emptied. Unlike a missing
    // file, the error is given again on every call.
    EXPECT_FALSE(e.LoadBond(dir.File("%d%d%d.txt"), 1, 2, &error));
    EXPECT_NE(error.find("3 number fields"), std::string::npos) << error;
    EXPECT_EQ(e.Size(), 0u);
    error.clear();
    EXPECT_FALSE(e.LoadBond(dir.File("%d%d%d.txt"), 1, 2, &error));
    EXPECT_NE(error.find("3 number fields"), std::string::npos) << "told again: " << error;
    // A missing file names itself once and is not tried again until the path changes.
    EXPECT_FALSE(e.LoadBond(dir.File("missing%d.txt"), 1, 0, &error));
    EXPECT_NE(error.find("missing1.txt"), std::string::npos) << error;
    EXPECT_TRUE(e.LoadBond(dir.File("missing%d.txt"), 1, 0));
    EXPECT_EQ(e.Size(), 0u);
}

// What a text or ".bond" file passed over, and a stick past the particle count, are said
// with the line (or byte) they stand on: a stick list that draws nothing, or less than the
// file holds, names its cause.
TEST(StickEngine, PassedOverLinesAndSticksPastTheCountNameTheirPlace) {
    testsupport::TempDir dir;
    struct Case {
        const char* what;
        std::string text;
        const char* note;          ///< part of LoadNote(); "" for none
        int64_t count;             ///< particles of the frame checked against
        const char* reason;        ///< start of InvalidReason(); "" when the list is valid
    };
    // The note quotes the first passed-over line. The reason gives the line of the offending
    // stick, counting passed-over lines too, and the valid indices are 0 to count - 1.
    const std::vector<Case> cases = {
        {"a clean file", "0 1\n1 2\n", "", 3, ""},
        {"one line of one index", "1 x\n0 1\n", "line 1: '1 x' is not a stick", 2, ""},
        {"two lines passed over", "# bonds\n0 1\n1 x\n1 2\n", "line 1: '# bonds' is not a stick", 3, ""},
        {"a stick past the count", "0 1\n1 3\n", "", 3,
         "line 2: the stick from particle 1 to 3 names particle 3,\nbut the frame has 3 particles (0 to 2)"},
        {"past the count after a passed-over line", "x\n0 1\ny\n2 9 1\n", "line 1: 'x' is not a stick", 5,
         "line 4: the stick from particle 2 to 9 names particle 9"},
        {"a negative index", "-1 0\n", "", 4, "line 1: the stick from particle -1 to 0 names particle -1"},
        // Numbers beyond 32 bits are quoted as the file wrote them, not as they were clamped.
        {"an index past 32 bits", "0 1\n0 99999999999\n", "", 5,
         "line 2: the stick from particle 0 to 99999999999 names particle 99999999999,\nbut the frame has 5"},
        {"a first index far below zero", "x\n-4294967296 +1 2\n", "line 1: 'x' is not a stick", 5,
         "line 2: the stick from particle -4294967296 to 1 names particle -4294967296,"},
    };
    // Each case writes its own file, so each path is new and is actually read.
    for (size_t k = 0; k < cases.size(); ++k) {
        const Case& c = cases[k];
        const std::string path = dir.File("s" + std::to_string(k) + ".txt");
        testsupport::WriteFile(path, c.text);
        StickEngine_cls e;
        std::string error;
        // Passed-over lines do not make the load fail; they only fill the note.
        ASSERT_TRUE(e.LoadBond(path, 0, 0, &error)) << c.what << ": " << error;
        if (*c.note) {
            // The note must begin with the path, one space, and then the text of the case.
            EXPECT_EQ(e.LoadNote().find(path + " " + c.note), 0u) << c.what << ": " << e.LoadNote();
        } else {
            EXPECT_EQ(e.LoadNote(), "") << c.what;
        }
        e.CheckIndices(c.count);
        EXPECT_EQ(e.Valid(), !*c.reason) << c.what;
        // find("") is 0 for any string, so for valid cases this line holds whatever InvalidReason
        // returns, and only Valid() is checked.
        EXPECT_EQ(e.InvalidReason().find(c.reason), 0u) << c.what << ": " << e.InvalidReason();
    }
    // How many lines were passed over, and the path read again only when it changes.
    StickEngine_cls e;
    // The lines a, b and c are passed over, and only "0 1" is a stick.
    testsupport::WriteFile(dir.File("many.txt"), "a\n0 1\nb\nc\n");
    ASSERT_TRUE(e.LoadBond(dir.File("many.txt"), 0, 0));
    EXPECT_NE(e.LoadNote().find("3 such lines were passed over"), std::string::npos) << e.LoadNote();
    // A long line is cut whole characters at a time: the note stays valid UTF-8.
    const std::string longLine = std::string(39, 'a') + "\xc3\xa9tait";
    testsupport::WriteFile(dir.File("long.txt"), longLine + "\n0 1\n");
    ASSERT_TRUE(e.LoadBond(dir.File("long.txt"), 0, 0));
    // The quote ends right after the 39 'a'. The two-byte é is dropped whole rather than split
    // into half a character.
    EXPECT_NE(e.LoadNote().find("'" + std::string(39, 'a') + "' is not"), std::string::npos) << e.LoadNote();
    // A ".bond" file names the byte of its record.
    ASSERT_TRUE(e.LoadBond(StickFixtureText("two_sticks.bond"), 0, 0));
    EXPECT_EQ(e.LoadNote(), "");
    // two_sticks.bond holds sticks 0-1 and 1-2, so a count of 2 puts particle 2 out of range. That
    // stick is named by its byte offset instead of a line.
    e.CheckIndices(2);
    EXPECT_EQ(e.InvalidReason().find("byte 21: the stick from particle 1 to 2 names particle 2"), 0u)
        << e.InvalidReason();
}

TEST(StickEngine, IndexCheckFollowsTheCount) {
    StickEngine_cls e;
    e.Append(0, 3, 0, 1.0f);
    e.CheckIndices(3);
    EXPECT_FALSE(e.Valid());
    EXPECT_NE(e.InvalidReason().find("particle 3"), std::string::npos) << e.InvalidReason();
    const float pos[12] = {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0};
    // A list that failed the check writes no CY call at all, not even the sticks that are in
    // range.
    EXPECT_EQ(e.PovText(pos).find("CY("), std::string::npos);
    e.CheckIndices(4);
    EXPECT_TRUE(e.Valid());
    // A count of -1 means no frame, and the list is then invalid.
    e.CheckIndices(-1);  // no frame
    EXPECT_FALSE(e.Valid());
    // With every second particle evaluated, sticks to the others have no place to go.
    StickEngine_cls strided;
    strided.Append(0, 1, 0, 1.0f);
    strided.Append(0, 2, 0, 1.0f);
    // With a stride of 2 the list stays valid, but the stick to particle 1 is left out of the text
    // while the stick to particle 2 is written.
    strided.CheckIndices(4, 2);
    EXPECT_TRUE(strided.Valid());
    const std::string text = strided.PovText(pos);
    EXPECT_EQ(text.find("CY(<0.000, 0.000, 0.000>,<1.000"), std::string::npos) << text;
    EXPECT_NE(text.find("CY(<0.000, 0.000, 0.000>,<2.000, 0.000, 0.000>)"), std::string::npos) << text;
    StickEngine_cls neg;
    neg.Append(-1, 0, 0, 1.0f);
    neg.CheckIndices(10);
    EXPECT_FALSE(neg.Valid());
}

TEST(StickEngine, PeriodicOffsetsScaleWholeBaseVectors) {
    StickEngine_cls e;
    const float base[3][3] = {{1, 0.5f, 0}, {0, 1, 0}, {0, 0, 2}};
    const float size[3] = {2, 3, 4};
    // Offset(k) adds base vector b, scaled by size[b], for each set bit b of k. Offset(1) is (1,
    // 0.5, 0) * 2 = (2, 1, 0), and Offset(7) is (2, 1, 0) + (0, 3, 0) + (0, 0, 8) = (2, 4, 8).
    e.SetPeriodicOffsets(base, size);
    const float* o0 = e.Offset(0);
    const float* o1 = e.Offset(1);
    const float* o7 = e.Offset(7);
    EXPECT_EQ(std::vector<float>(o0, o0 + 3), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(std::vector<float>(o1, o1 + 3), (std::vector<float>{2, 1, 0}));
    EXPECT_EQ(std::vector<float>(o7, o7 + 3), (std::vector<float>{2, 4, 8}));
}

TEST(StickEngine, PovTextOfTheUnions) {
    // Particle 2 sits 0.0001 from particle 1 in z, which prints the same as particle 1 at three
    // decimals.
    const float pos[] = {0, 0, 0, 1, 0, 0, 1, 0, 0.0001f, 0, 2, 0};
    StickEngine_cls e;
    const float base[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const float size[3] = {10, 10, 10};
    e.SetPeriodicOffsets(base, size);
    e.Append(0, 1, 0, 1.0f);
    e.Append(1, 2, 0, 1.0f);  // equal ends at three decimals: left out
    // Class 3 sets bits 0 and 1, so the far end is particle 3 at (0, 2, 0) plus (10, 10, 0),
    // giving (10, 12, 0).
    e.Append(0, 3, 3, 1.0f);  // class 3: to particle 3 moved by x and y edges
    e.Append(0, 1, 9, 1.0f);  // class 9: kept, never written
    e.CheckIndices(4);
    ASSERT_TRUE(e.AllFactorsOne());
    const std::string text = e.PovText(pos);
    EXPECT_NE(text.find("#declare STICKS0=\nunion{\nCY(<0.000, 0.000, 0.000>,<1.000, 0.000, 0.000>)\n};\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("#declare STICKS3=\nunion{\nCY(<0.000, 0.000, 0.000>,<10.000, 12.000, 0.000>)\n};\n"),
              std::string::npos)
        << text;
    // All eight unions, STICKS0 to STICKS7, are declared even when empty, so a scene may name any
    // of them.
    EXPECT_NE(text.find("#declare STICKS7=\nunion{\n};\n"), std::string::npos) << text;
    size_t calls = 0;
    for (size_t at = text.find("CY("); at != std::string::npos; at = text.find("CY(", at + 1)) ++calls;
    // Only the 0-1 stick and the class-3 stick are written; the equal-ends stick and the class-9
    // stick are not.
    EXPECT_EQ(calls, 2u);
    // One factor other than 1: every call gets three arguments.
    e.Append(1, 3, 0, 0.5f);
    e.CheckIndices(4);
    EXPECT_FALSE(e.AllFactorsOne());
    const std::string three = e.PovText(pos, 1);
    EXPECT_NE(three.find("CY(<0.000, 0.000, 0.000>,<1.000, 0.000, 0.000>,1.000)\n"), std::string::npos) << three;
    EXPECT_NE(three.find("CY(<1.000, 0.000, 0.000>,<0.000, 2.000, 0.000>,0.500)\n"), std::string::npos) << three;
    // The text must not depend on the second argument, here 1 or 4.
    EXPECT_EQ(three, e.PovText(pos, 4));
}

TEST(StickEngine, PovTextParsesInPovRay) {
    if (!povprobe::Available()) GTEST_SKIP() << "POV-Ray is not installed";
    const float nan = std::nanf(""), inf = INFINITY;
    // Particle 3 lies at 1e15, particle 4 has a NaN x and particle 5 an infinite y.
    const float pos[] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1e15f, 0, 0, nan, 0, 0, 0, inf, 0};
    StickEngine_cls e;
    e.Append(0, 1, 0, 1.0f);
    e.Append(1, 2, 0, 0.25f);
    e.Append(0, 3, 0, 1.0f);  // a far end: written in full
    e.Append(0, 4, 0, 1.0f);  // ends that are not numbers: left out and counted
    e.Append(5, 1, 0, 1.0f);
    e.CheckIndices(6);
    e.AllFactorsOne();
    std::string scene = "#macro CY(VPos0,VPos1,Factor)\ncylinder{ VPos0,VPos1,0.1 open pigment{rgb Factor}}\n#end\n";
    int64_t nonFinite = -1;
    // nonFinite is set to -1 beforehand, so reading 2 shows that PovText wrote the count of sticks
    // it left out for non-finite ends.
    const std::string sticks = e.PovText(pos, 4, 0, &nonFinite);
    EXPECT_EQ(nonFinite, 2);
    // Each of the eight unions takes three lines (the declare, "union{" and "};"), plus one line
    // for each of the three written sticks.
    EXPECT_EQ(std::count(sticks.begin(), sticks.end(), '\n'), 8 * 3 + 3) << sticks;  // three CY lines
    scene += sticks;
    StickEngine_cls empty;
    empty.CheckIndices(0);
    // The empty engine redeclares STICKS0 to STICKS7 as empty unions, and POV-Ray must still
    // accept them.
    scene += empty.PovText(pos);  // empty unions replace the others and still parse
    // The debug line prints "parsed 1" only if POV-Ray reaches the end of the scene, since
    // str(1,0,0) writes 1 with no decimals.
    scene += "object{STICKS0}\nobject{STICKS5}\n#debug concat(\"parsed \", str(1,0,0), \"\\n\")\n";
    bool ok = false;
    const std::string out = povprobe::Run(scene, ok);
    EXPECT_TRUE(ok) << out;
    EXPECT_EQ(povprobe::Line(out, "parsed"), "1") << out;
}

}  // namespace
