// A test's run of an outside program (POV-Ray, the test program itself as a child) with a
// limit: a child that never ends fails the test at the caller's line instead of holding
// the run until an outer limit kills it, saying nothing.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/ChildProcess.h"
#include "tests/support/WorkerWait.h"

namespace testsupport {

/// Runs `program` as platform::RunChild does and waits at most `timeoutMs` for it. A child
/// still running then fails the test at the caller's line with "waited <ms> ms for <what>"
/// and is killed; its result (exitCode 128 + SIGKILL, what it printed so far) is returned.
/// Should the call not return even then, the tests end there (AwaitWorker). `file` and
/// `line` are the caller's; leave them out.
inline platform::ChildResult RunChildWithin(const std::string& program, const std::vector<std::string>& args,
                                            const std::string& workDir, const std::string& what, int timeoutMs,
                                            const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    platform::ChildSlot slot;
    platform::ChildResult result;
    std::atomic<bool> returned{false};
    WorkerThreads run;
    run.Start([&] {
        result = platform::RunChild(program, args, workDir, &slot);
        returned.store(true, std::memory_order_release);
    });
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!returned.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!returned.load(std::memory_order_acquire)) {
        ADD_FAILURE_AT(file, line) << "waited " << timeoutMs << " ms for " << what << "; the child is killed";
        slot.Kill();
    }
    run.JoinAll(what + " to end once killed", 20000, file, line);
    return result;
}

}  // namespace testsupport
