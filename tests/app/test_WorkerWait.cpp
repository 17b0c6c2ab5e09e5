#include <gtest/gtest.h>

#include "app/WorkerWait.h"
#include "tests/support/WorkerWait.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

TEST(WorkerWait, PollsUntilTheWorkerSaysDone) {
    std::atomic<bool> done{false};
    int polls = 0;
    // the "worker" finishes on the third poll
    WaitUntilDone(done, [&](int ms) {
        EXPECT_EQ(ms, 10);
        if (++polls == 3) done.store(true, std::memory_order_release);
    });
    EXPECT_EQ(polls, 3);

    // a real thread
    std::atomic<bool> finished{false};
    int result = 0;
    testsupport::WorkerThreads worker;
    worker.Start([&] {
        result = 42;
        finished.store(true, std::memory_order_release);
    });
    // The wait under test has no limit of its own: its sleeps give up after a minute.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    WaitUntilDone(
        finished,
        [until](int ms) {
            if (std::chrono::steady_clock::now() > until) {
                ADD_FAILURE() << "waited 60000 ms for the worker to set its done flag";
                std::fflush(stdout);
                std::_Exit(1);  // the worker may still write this test's data
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        },
        1);
    EXPECT_EQ(result, 42);
    worker.JoinAll("the worker to end");

    // already done: no sleep at all
    int sleeps = 0;
    WaitUntilDone(finished, [&](int) { ++sleeps; });
    EXPECT_EQ(sleeps, 0);
}
