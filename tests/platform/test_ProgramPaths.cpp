#include <gtest/gtest.h>

#include "platform/ProgramPaths.h"
#include "tests/support/TestFiles.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

TEST(ProgramPaths, ProcessFacts) {
    EXPECT_EQ(platform::ProcessId(), static_cast<long>(getpid()));
    EXPECT_EQ(platform::WorkingDirectory(), std::filesystem::current_path().string());
    EXPECT_TRUE(platform::PathExists(platform::ExecutableDir()));
}

// A path given relative to the folder the program was started in is kept absolute, so it
// names the same file after the program is started elsewhere.
TEST(ProgramPaths, AbsolutePathJoinsTheWorkingDirectoryAndDropsDotSteps) {
    testsupport::TempDir dir;
    auto old = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    const std::string cwd = platform::WorkingDirectory();
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"demo/demo.ptp", cwd + "/demo/demo.ptp"},
        {"./demo//demo.ptp", cwd + "/demo/demo.ptp"},
        {"demo/../other/a.ptp", cwd + "/other/a.ptp"},
        {"a.ptp", cwd + "/a.ptp"},
        {".", cwd},
        {"/data/./run/../x.dat", "/data/x.dat"},
        {"/data/run/", "/data/run"},
        {"/", "/"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::AbsolutePath(c.in), c.out) << c.in;
    std::filesystem::current_path(old);
}

TEST(ProgramPaths, DataIsFoundInTheWorkingDirectoryFirst) {
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir.File("GL"));
    testsupport::WriteFile(dir.File("GL/Probe.vert"), "x");
    auto old = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    EXPECT_EQ(platform::FindProgramData("GL/Probe.vert"), dir.File("GL/Probe.vert"));
    // not found anywhere: the working-directory path, whose open then fails
    EXPECT_EQ(platform::FindProgramData("GL/None.vert"), dir.File("GL/None.vert"));
    std::filesystem::current_path(old);
}

// The settings are read wherever they can be: a configuration beside the executable in a
// read-only folder is read until the user's own file exists, and written to the latter.
TEST(ProgramPaths, ConfigurationFallsBackWhenTheProgramFolderIsReadOnly) {
    testsupport::TempDir dir;
    EXPECT_EQ(platform::ConfigFilePath("Pelthorn3Configure.txt", dir.Path()),
              dir.File("Pelthorn3Configure.txt"));
    EXPECT_EQ(platform::ConfigReadPath("Pelthorn3Configure.txt", dir.Path()),
              dir.File("Pelthorn3Configure.txt"));

    // The fallback is judged as the user would meet it: root writes anywhere, so as
    // root the check runs in a child process that has given up its rights.
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::all);
    std::filesystem::create_directories(dir.File("ro"));
    testsupport::WriteFile(dir.File("ro/Pelthorn3Configure.txt"), "Key=1\r\n");
    std::filesystem::permissions(dir.File("ro"), std::filesystem::perms::owner_read |
                                                     std::filesystem::perms::owner_exec |
                                                     std::filesystem::perms::others_read |
                                                     std::filesystem::perms::others_exec);
    // 0: right; 1: not written to the user's folder; 3: the readable file beside the
    // executable is not read; 4: the user's own file, once there, is not read.
    auto check = [&] {
        setenv("XDG_CONFIG_HOME", dir.File("xdg").c_str(), 1);
        const std::string own = dir.File("xdg/pelthorn3/Pelthorn3Configure.txt");
        int result = 0;
        if (platform::ConfigFilePath("Pelthorn3Configure.txt", dir.File("ro")) != own ||
            !platform::PathExists(dir.File("xdg/pelthorn3")))
            result = 1;
        else if (platform::ConfigReadPath("Pelthorn3Configure.txt", dir.File("ro")) !=
                 dir.File("ro/Pelthorn3Configure.txt"))
            result = 3;
        if (result == 0) {
            testsupport::WriteFile(own, "Key=2\r\n");
            if (platform::ConfigReadPath("Pelthorn3Configure.txt", dir.File("ro")) != own) result = 4;
        }
        unsetenv("XDG_CONFIG_HOME");
        return result;
    };
    if (getuid() != 0) {
        EXPECT_EQ(check(), 0) << "1: written beside, 3: beside not read, 4: own file not read";
        return;
    }
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        _exit(check());
    }
    // The child only asks for a path: one that has not ended within a minute is stuck.
    int status = -1;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (pid_t r = 0; (r = waitpid(child, &status, WNOHANG)) == 0 || (r < 0 && errno == EINTR);) {
        if (std::chrono::steady_clock::now() > until) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            FAIL() << "waited 60 s for the child that asks for the configuration path without rights";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: written beside, 2: could not drop rights, 3: beside not read, "
                                         "4: own file not read";
}
