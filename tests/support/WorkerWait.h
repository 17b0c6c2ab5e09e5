// A logic test's wait on a worker thread that works on the test's own data, with a limit.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

namespace testsupport {

/// Polls `done` every millisecond until it holds. When it still does not hold after
/// `timeoutMs`, the running test fails at the caller's line with "waited <ms> ms for <what>",
/// and the test program ends there (exit status 1) once the failure is printed: the worker
/// may still use this test's data, which returning would free under it, and a wait without
/// end would hold the run until an outer limit kills it, saying nothing. `file` and `line`
/// are the caller's; leave them out.
inline void AwaitWorker(const std::function<bool()>& done, const std::string& what, int timeoutMs = 60000,
                        const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) {
            ADD_FAILURE_AT(file, line) << "waited " << timeoutMs << " ms for " << what
                                       << "; a worker thread may still use this test's data, so the tests end here";
            std::fflush(stdout);
            std::fflush(stderr);
            std::_Exit(1);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace testsupport
