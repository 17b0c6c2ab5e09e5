// The test programs' crash report (tests/support/CrashBacktrace.h), seen from a child
// process that crashes.
#include <gtest/gtest.h>

#include <climits>
#include <csignal>

#include "tests/support/CrashBacktrace.h"
#include "tests/support/Sanitizer.h"

namespace {

volatile int gDeepest = INT_MAX;  // never reached: the stack runs out first

// Calls itself, a kilobyte of stack a call, until the stack runs out.
int CallDeeper(int depth) {
    volatile char frame[1024];
    frame[0] = char(depth);
    if (depth >= gDeepest) return frame[0];
    return CallDeeper(depth + 1) + frame[0];
}

}  // namespace

// A stack overflow leaves no stack for a handler: the report runs on one of its own and
// names the program in the crashing thread's frames.
TEST(CrashReportDeathTest, AStackOverflowWritesTheStack) {
    if (testsupport::kUnderSanitizer) GTEST_SKIP() << "the sanitizer reports a crash itself, the report is off";
    EXPECT_EXIT(
        {
            testsupport::ShowStackOnCrash();
            CallDeeper(0);
        },
        ::testing::KilledBySignal(SIGSEGV),
        "the test program crashed \\(signal 11\\); the stack of the crashing thread:\n.*test_platform\\(");
}
