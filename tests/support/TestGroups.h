#pragma once
// ctest runs the window tests in groups, each a run of its program with a filter naming the
// group's tests (cmake/PtTestGroups.cmake), and says in PT_GROUP_TESTS how many it names: a
// filter that selects fewer (a name the listing mangled, a test renamed since) would pass
// the tests it leaves out unseen.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace testsupport {

/// False, having said why on standard error, when PT_GROUP_TESTS names another number of
/// tests than the run selected; true when it is not set. Called after RUN_ALL_TESTS.
inline bool RanTheGroupWhole() {
    const char* named = std::getenv("PT_GROUP_TESTS");
    if (!named || !*named) return true;
    const int ran = ::testing::UnitTest::GetInstance()->test_to_run_count();
    if (ran == std::atoi(named)) return true;
    std::fprintf(stderr, "the group names %s tests, but its filter selected %d: the run fails\n", named, ran);
    return false;
}

}  // namespace testsupport
