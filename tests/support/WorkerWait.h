// A logic test's wait on a worker thread that works on the test's own data, with a limit.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

/// Polls `done` every millisecond until it holds. When it still does not hold after
/// `timeoutMs`, the running test fails at the caller's line with "waited <ms> ms for <what>"
/// (on standard error as well), and the test program ends there (exit status 1) once the
/// failure is printed: the worker may still use this test's data, which returning would
/// free under it, and a wait without end would hold the run until an outer limit kills it,
/// saying nothing. `file` and `line` are the caller's; leave them out.
inline void AwaitWorker(const std::function<bool()>& done, const std::string& what, int timeoutMs = 60000,
                        const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) {
            const std::string why = "waited " + std::to_string(timeoutMs) + " ms for " + what +
                                    "; a worker thread may still use this test's data, so the tests end here";
            ADD_FAILURE_AT(file, line) << why;
            // Said on the terminal too: a check that expects a failure holds the failures it
            // sees instead of printing them, and the exit below would lose this one.
            std::fprintf(stderr, "%s:%d: %s\n", file, line, why.c_str());
            std::fflush(stdout);
            std::fflush(stderr);
            std::_Exit(1);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

/// The test's own threads, joined with a limit. Each thread counts itself out when its work
/// returns; JoinAll waits (as AwaitWorker does) until all have, then joins them, so a thread
/// that never ends fails the test at the caller's line instead of holding the run.
class WorkerThreads {
public:
    WorkerThreads() = default;
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;
    ~WorkerThreads() {
        if (!threads_.empty()) JoinAll("the test's threads to end");
    }

    /// Starts `work` on a thread of its own.
    template <class Work>
    void Start(Work work) {
        threads_.emplace_back([this, work]() mutable {
            work();
            ended_.fetch_add(1, std::memory_order_acq_rel);
        });
    }

    /// Waits until every started thread's work has returned (fails and ends the tests after
    /// `timeoutMs`), then joins them all. `file` and `line` are the caller's; leave them out.
    void JoinAll(const std::string& what, int timeoutMs = 60000, const char* file = __builtin_FILE(),
                 int line = __builtin_LINE()) {
        const int started = static_cast<int>(threads_.size());
        AwaitWorker([this, started] { return ended_.load(std::memory_order_acquire) == started; }, what, timeoutMs,
                    file, line);
        for (std::thread& t : threads_) t.join();
        threads_.clear();
        ended_.store(0, std::memory_order_release);
    }

private:
    std::vector<std::thread> threads_;
    std::atomic<int> ended_{0};
};

}  // namespace testsupport
