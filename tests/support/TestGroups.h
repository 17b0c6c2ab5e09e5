#pragma once
// ctest runs the window tests in groups, each a run of its program with a filter naming the
// group's tests (cmake/PtTestGroups.cmake), and says in PT_GROUP_TESTS how many it names: a
// filter that selects fewer (a name the listing mangled, a test renamed since) would pass
// the tests it leaves out unseen.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace testsupport {

/// The number of tests ctest's group names (PT_GROUP_TESTS); 0 when the run is no group.
inline int GroupTests() {
    const char* named = std::getenv("PT_GROUP_TESTS");
    return named ? std::atoi(named) : 0;
}

/// False, having said why on standard error, when PT_GROUP_TESTS names another number of
/// tests than the run selected; true when it is not set. Called after RUN_ALL_TESTS.
inline bool RanTheGroupWhole() {
    const int named = GroupTests();
    if (named == 0) return true;
    const int ran = ::testing::UnitTest::GetInstance()->test_to_run_count();
    if (ran == named) return true;
    std::fprintf(stderr, "the group names %d tests, but its filter selected %d: the run fails\n", named, ran);
    return false;
}

}  // namespace testsupport
