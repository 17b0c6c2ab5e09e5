// Running an outside program without a shell: exit status, a program that is not there, the
// folder it runs in, its output kept rather than printed, and arguments passed untouched.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include "platform/ChildProcess.h"
#include "tests/support/ChildWithin.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WorkerWait.h"

TEST(ChildProcess, StatusFolderOutputAndArguments) {
    testsupport::TempDir dir;
    const std::string work = dir.File("a/b");  // created for the call
    platform::ChildResult r =
        platform::RunChild("sh", {"-c", "pwd; echo \"$1\" >&2; exit 3", "sh", "it's a \"name\" $HOME;"}, work);
    ASSERT_TRUE(r.started) << r.error;
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.output, work + "\nit's a \"name\" $HOME;\n");

    r = platform::RunChild(dir.File("no-such-program"), {}, dir.Path());
    EXPECT_FALSE(r.started);
    EXPECT_NE(r.error.find("No such file"), std::string::npos) << r.error;

    r = platform::RunChild("true", {}, dir.File("x"));
    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 0);

    // A folder that cannot be made (a file is in the way) is an error before any start.
    testsupport::WriteFile(dir.File("file"), "x");
    r = platform::RunChild("true", {}, dir.File("file/sub"));
    EXPECT_FALSE(r.started);
    EXPECT_FALSE(r.error.empty());
}

TEST(ChildProcess, LongOutputKeepsItsEnd) {
    testsupport::TempDir dir;
    const platform::ChildResult r =
        platform::RunChild("sh", {"-c", "i=0; while [ $i -lt 3000 ]; do echo line$i; i=$((i+1)); done"}, dir.Path());
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_LE(r.output.size(), 4096u);
    EXPECT_NE(r.output.find("line2999\n"), std::string::npos);
}

TEST(ChildProcess, ProgramDescriptorsAreNotInherited) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir.File("held"), "x");
    const int fd = open(dir.File("held").c_str(), O_RDONLY);  // inheritable on purpose
    ASSERT_GE(fd, 3);
    const platform::ChildResult r =
        platform::RunChild("sh", {"-c", "test -e /proc/self/fd/" + std::to_string(fd) + " && echo inherited || echo closed"},
                           dir.Path());
    close(fd);
    EXPECT_EQ(r.output, "closed\n");
}

// A renderer started through a wrapper that ignores the polite request: once the wrapper is
// ended outright, the call returns although a program the wrapper started still holds its
// output open, and the wrapper leaves no zombie behind.
TEST(ChildProcess, EndedChildReturnsWhileItsOwnChildHoldsTheOutput) {
    testsupport::TempDir dir;
    const std::string held = dir.File("held.pid");
    platform::ChildSlot slot;
    platform::ChildResult r;
    std::atomic<bool> returned{false};
    testsupport::WorkerThreads run;
    run.Start([&] {
        r = platform::RunChild("sh", {"-c", "trap '' TERM; sleep 120 & echo $! > held.tmp; mv held.tmp held.pid; wait"},
                               dir.Path(), &slot);
        returned = true;
    });
    // Waits for the wrapper to have started its own child.
    for (int i = 0; i < 2000 && !(slot.Pid() > 0 && testsupport::FileExists(held)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const long wrapper = slot.Pid();
    ASSERT_GT(wrapper, 0);
    ASSERT_TRUE(testsupport::FileExists(held));
    const long grandchild = std::stol(testsupport::ReadFile(held));

    EXPECT_TRUE(slot.Terminate());  // ignored
    EXPECT_TRUE(slot.Kill());
    for (int i = 0; i < 4000 && !returned; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(returned) << "the call waited for the program the ended child had started";
    kill(pid_t(grandchild), SIGKILL);  // lets a call that did not return end
    run.JoinAll("the call to return once the program the child had started was killed", 20000);
    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 128 + SIGKILL);
    EXPECT_EQ(slot.Pid(), 0);
    EXPECT_FALSE(testsupport::FileExists("/proc/" + std::to_string(wrapper)));  // reaped: no zombie
}

// Once the child's end has been seen its number is let go before the child is reaped: after
// the reap the system may give it to any other process. A quit that asks the renderer to
// end just then, from another thread, signals nothing, and the child is still unreaped (its
// number still its own) when the request comes.
TEST(ChildProcess, ARequestAfterTheChildsEndSignalsNothing) {
    testsupport::TempDir dir;
    platform::ChildSlot slot;
    std::atomic<long> child{0};
    bool pausedAtTheEnd = false, signalled = true, unreaped = false;
    slot.endSeen = [&] {
        pausedAtTheEnd = true;
        unreaped = testsupport::FileExists("/proc/" + std::to_string(child.load()));
        testsupport::WorkerThreads quit;
        quit.Start([&] { signalled = slot.Terminate(); });
        quit.JoinAll("the request's return", 20000);
    };
    platform::ChildResult r;
    testsupport::WorkerThreads run;
    run.Start([&] {
        // The child gives up waiting after about a minute, should the test end without it.
        r = platform::RunChild("sh", {"-c", "i=0; while [ ! -e go ] && [ $i -lt 6000 ]; do sleep 0.01; i=$((i+1)); done; exit 5"},
                               dir.Path(), &slot);
    });
    for (int i = 0; i < 4000 && slot.Pid() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    child = slot.Pid();
    testsupport::WriteFile(dir.File("go"), "");  // the child ends
    ASSERT_GT(child.load(), 0) << "the child's start";
    run.JoinAll("the child's end", 20000);
    ASSERT_TRUE(pausedAtTheEnd);
    EXPECT_FALSE(signalled) << "a request after the child's end signalled its number " << child.load();
    EXPECT_TRUE(unreaped) << "the child was reaped before its number was let go";
    EXPECT_EQ(r.exitCode, 5);
    EXPECT_EQ(slot.Pid(), 0);
}

// The tests' limit on a child works: a child that does not end within it (a sleep far
// longer than the limit) fails the test with the limit's message, the wait returns long
// before the child would have ended, and the child is killed and gone.
TEST(ChildProcess, ATestsLimitOnAChildEndsTheWaitAndTheChild) {
    testsupport::TempDir dir;
    platform::ChildResult r;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_NONFATAL_FAILURE(r = testsupport::RunChildWithin("sh", {"-c", "echo $$ > pid; exec sleep 30"}, dir.Path(),
                                                            "a child that sleeps", 300),
                            "waited 300 ms for a child that sleeps; the child is killed");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 15.0) << "the wait lasted as long as the child's sleep";
    EXPECT_TRUE(r.started) << r.error;
    EXPECT_EQ(r.exitCode, 128 + SIGKILL);
    const std::string pid = testsupport::ReadFile(dir.File("pid"));
    ASSERT_FALSE(pid.empty()) << "the child wrote no id";
    errno = 0;
    EXPECT_EQ(::kill(static_cast<pid_t>(std::stol(pid)), 0), -1) << "child " << pid << " is still there";
    EXPECT_EQ(errno, ESRCH);
}

// A wait that ends the tests says why on the terminal, also inside a check that expects a
// failure (which holds the failures it sees instead of printing them): the limit test
// above waits for the killed child this way.
TEST(WorkerWaitDeathTest, AWaitThatEndsTheTestsSaysWhyWhileAFailureIsExpected) {
    EXPECT_EXIT(
        {
            EXPECT_NONFATAL_FAILURE(testsupport::AwaitWorker([] { return false; }, "a worker that never ends", 50),
                                    "");
        },
        ::testing::ExitedWithCode(1), "waited 50 ms for a worker that never ends");
}
