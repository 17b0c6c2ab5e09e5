// A test's loop over what the program answers (a count it reaches by button presses, an
// undo history it walks back), with a limit: an answer that never comes fails the test at
// the caller's line instead of spinning until an outer limit kills the run, saying nothing.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>

namespace testsupport {

/// Calls `step` while `more()` holds, at most `limit` times. Fails, naming `what`, when
/// `more()` still holds after `limit` steps. Use it as ASSERT_TRUE(RepeatWhile(...)).
inline ::testing::AssertionResult RepeatWhile(const std::function<bool()>& more, const std::function<void()>& step,
                                              size_t limit, const std::string& what) {
    for (size_t n = 0; more(); ++n) {
        if (n == limit)
            return ::testing::AssertionFailure() << what << ": still not done after " << limit << " steps";
        step();
    }
    return ::testing::AssertionSuccess();
}

}  // namespace testsupport
