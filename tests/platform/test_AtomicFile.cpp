#include <gtest/gtest.h>

#include "platform/AtomicFile.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TestFiles.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using testsupport::FileExists;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

/// Runs `act` in a child process that has given up root's rights for user and group
/// 65534 (with `groups` as its further groups); the child's exit code, -1 when it did not end.
int RunAsNobody(const std::vector<gid_t>& groups, const std::function<int()>& act) {
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        if (setgroups(groups.size(), groups.data()) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(90);
        _exit(act());
    }
    int status = -1;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (pid_t r = 0; (r = waitpid(child, &status, WNOHANG)) == 0 || (r < 0 && errno == EINTR);) {
        if (std::chrono::steady_clock::now() > until) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(AtomicFile, WritesNewFileAndReplacesOldOne) {
    TempDir dir;
    const std::string path = dir.File("a.ptp");
    std::string error;
    ASSERT_TRUE(AtomicFile_cls::Write(path, "first\r\n", error)) << error;
    EXPECT_EQ(ReadFile(path), "first\r\n");
    ASSERT_TRUE(AtomicFile_cls::Write(path, "second\r\n", error)) << error;
    EXPECT_EQ(ReadFile(path), "second\r\n");
    EXPECT_FALSE(FileExists(AtomicFile_cls::TempPathFor(path)));
}

TEST(AtomicFile, WriteFailingMidwayLeavesOldFileAndNoTemporary) {
    TempDir dir;
    const std::string path = dir.File("project.ptp");
    const std::string old = "LastOpenedFilePTP=old\r\nTimeMaxFrame=99\r\n";
    WriteFile(path, old);
    const std::string text(10000, 'x');
    for (size_t failAfter : {size_t(0), size_t(1), size_t(4096), size_t(9999)}) {
        std::string error;
        EXPECT_FALSE(AtomicFile_cls::WriteFailingAfter(path, text, failAfter, error));
        EXPECT_EQ(ReadFile(path), old) << "fail after " << failAfter;
        EXPECT_FALSE(FileExists(AtomicFile_cls::TempPathFor(path)));
        EXPECT_NE(error.find("project.ptp"), std::string::npos) << error;
    }
}

TEST(AtomicFile, TargetsThatCannotBeWrittenFailWithoutDamage) {
    TempDir dir;
    // a folder where the file should go: the rename fails, the folder and its content stay
    const std::string folder = dir.File("taken.ptp");
    std::filesystem::create_directory(folder);
    WriteFile(folder + "/inside.txt", "keep");
    std::string error;
    EXPECT_FALSE(AtomicFile_cls::Write(folder, "text", error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadFile(folder + "/inside.txt"), "keep");
    EXPECT_FALSE(FileExists(AtomicFile_cls::TempPathFor(folder)));

    // a folder that does not exist: the temporary file cannot even be created
    error.clear();
    EXPECT_FALSE(AtomicFile_cls::Write(dir.File("missing/x.ptp"), "text", error));
    EXPECT_NE(error.find("missing/x.ptp"), std::string::npos) << error;
}

// A save keeps the permissions of the file it replaces; a new file gets the umask's.
TEST(AtomicFile, ReplacementKeepsTheTargetsPermissions) {
    namespace fs = std::filesystem;
    TempDir dir;
    const mode_t oldMask = ::umask(022);
    const std::string fresh = dir.File("new.ptp");
    std::string error;
    ASSERT_TRUE(AtomicFile_cls::Write(fresh, "a\r\n", error)) << error;
    EXPECT_EQ(fs::status(fresh).permissions(), fs::perms(0644));

    for (unsigned mode : {0640u, 0600u, 0604u, 0664u, 0755u}) {
        const std::string path = dir.File("kept" + std::to_string(mode) + ".ptp");
        WriteFile(path, "old\r\n");
        fs::permissions(path, fs::perms(mode));
        ASSERT_TRUE(AtomicFile_cls::Write(path, "new\r\n", error)) << error;
        EXPECT_EQ(ReadFile(path), "new\r\n");
        EXPECT_EQ(fs::status(path).permissions(), fs::perms(mode)) << std::oct << mode;
    }
    ::umask(077);
    const std::string priv = dir.File("private-umask.ptp");
    ASSERT_TRUE(AtomicFile_cls::Write(priv, "a\r\n", error)) << error;
    EXPECT_EQ(fs::status(priv).permissions(), fs::perms(0600));
    ::umask(oldMask);
}

// The data reaches the disk before the rename: when that flush fails the old file stays.
TEST(AtomicFile, AFailedFlushToDiskLeavesTheOldFile) {
    TempDir dir;
    const std::string path = dir.File("synced.ptp");
    WriteFile(path, "old\r\n");
    std::string error;
    EXPECT_FALSE(AtomicFile_cls::WriteFailingSync(path, "new text\r\n", error));
    EXPECT_EQ(ReadFile(path), "old\r\n");
    EXPECT_FALSE(FileExists(AtomicFile_cls::TempPathFor(path)));
    EXPECT_NE(error.find("synced.ptp"), std::string::npos) << error;
    EXPECT_NE(error.find("disk"), std::string::npos) << error;
}

TEST(AtomicFile, AFileReachedThroughSymbolicLinksIsSavedWhereTheyLead) {
    namespace fs = std::filesystem;
    TempDir dir;
    fs::create_directories(dir.File("store"));
    fs::create_directories(dir.File("desk"));
    const std::string real = dir.File("store/scene.ptp");
    WriteFile(real, "old\r\n");
    struct Case {
        const char* link;
        std::string target;  ///< what the link holds
    };
    const Case cases[] = {
        {"desk/absolute.ptp", real},
        {"desk/relative.ptp", "../store/scene.ptp"},
        {"desk/chained.ptp", dir.File("desk/absolute.ptp")},
    };
    int round = 0;
    for (const Case& c : cases) {
        const std::string link = dir.File(c.link);
        fs::create_symlink(c.target, link);
        const std::string text = "saved " + std::to_string(++round) + "\r\n";
        std::string error;
        ASSERT_TRUE(AtomicFile_cls::Write(link, text, error)) << c.link << ": " << error;
        EXPECT_EQ(ReadFile(real), text) << c.link;
        EXPECT_TRUE(fs::is_symlink(link)) << c.link << " is still a link";
        EXPECT_EQ(fs::read_symlink(link).string(), c.target) << c.link;
        EXPECT_FALSE(FileExists(AtomicFile_cls::TempPathFor(link))) << c.link;
        EXPECT_FALSE(FileExists(AtomicFile_cls::TempPathFor(real))) << c.link;
    }
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(real)));
}

// A full disk under a file written piece by piece (an export, a picture): the file that
// stood there is kept byte for byte and said to be kept; no part of the new one and no
// temporary file is left; the reason is the system's.
TEST(AtomicFile, AFullDiskKeepsTheFileThatStoodThereAndLeavesNothingElse) {
    for (const bool existed : {true, false}) {
        for (const size_t room : {size_t(0), size_t(100), size_t(70000)}) {
            SCOPED_TRACE(testing::Message() << (existed ? "a file there" : "no file there") << ", room " << room);
            TempDir dir;
            const std::string path = dir.File("export0001.dat");
            if (existed) WriteFile(path, "the user's export");
            const std::vector<std::string> before = testsupport::FolderNames(dir.Path());
            AtomicWriteReport report;
            bool written = false;
            {
                testsupport::FullDisk full(room);
                written = AtomicFile_cls::WriteWith(path, [](std::FILE* f) {
                    const std::string piece(4096, 'p');
                    for (int k = 0; k < 40; ++k)
                        if (std::fwrite(piece.data(), 1, piece.size(), f) != piece.size()) return false;
                    return true;
                }, report);
            }
            EXPECT_FALSE(written);
            EXPECT_EQ(testsupport::FolderNames(dir.Path()), before);
            if (existed) {
                EXPECT_EQ(ReadFile(path), "the user's export");
            }
            EXPECT_EQ(report.kept, existed);
            const std::string text = report.Text(path);
            EXPECT_EQ(text.find(path + ": "), 0u) << text;
            EXPECT_NE(text.find("No space left on device"), std::string::npos) << text;
            EXPECT_EQ(text.find(AtomicWriteReport::KeptLine()) != std::string::npos, existed) << text;
        }
    }
    // Once the disk has room again the same write goes through.
    TempDir dir;
    std::string error;
    ASSERT_TRUE(AtomicFile_cls::Write(dir.File("after.dat"), "whole", error)) << error;
    EXPECT_EQ(ReadFile(dir.File("after.dat")), "whole");
}

// A name that is no regular file (a device, reached through a link) is written in place:
// its own failure is told, and the link stays.
TEST(AtomicFile, ADeviceNamedAsTheFileIsWrittenInPlace) {
    if (!FileExists("/dev/full") && !std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    TempDir dir;
    const std::string link = dir.File("full.png");
    std::filesystem::create_symlink("/dev/full", link);
    AtomicWriteReport report;
    EXPECT_FALSE(AtomicFile_cls::Write(link, std::string(10000, 'x'), report));
    EXPECT_NE(report.reason.find("No space left on device"), std::string::npos) << report.reason;
    EXPECT_FALSE(report.kept);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(testsupport::FolderNames(dir.Path()), std::vector<std::string>{"full.png"});
    std::string error;
    EXPECT_TRUE(AtomicFile_cls::Write("/dev/null", "anything", error)) << error;
}

// Names as long as the file system allows (255 bytes) save: the temporary file's name is
// short whatever the name, and two long names with the same start get different ones.
TEST(AtomicFile, LongNamesSaveThroughShortTemporaryNames) {
    TempDir dir;
    std::string accented;
    for (int k = 0; k < 123; ++k) accented += "\xc3\xa9";  // "é", two bytes each
    const std::string names[] = {std::string(246, 'p') + ".ptp", accented + "x.ptp" + std::string(3, 'q'),
                                 std::string(250, 'p') + ".ptp", std::string(251, 'p'),
                                 std::string(250, 'p') + ".pt2"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name.size());
        const std::string path = dir.File(name);
        const std::string tmp = AtomicFile_cls::TempPathFor(path);
        EXPECT_LE(tmp.size() - dir.Path().size() - 1, 64u) << tmp;
        EXPECT_EQ(tmp.rfind(dir.Path() + "/", 0), 0u) << "beside the target: " << tmp;
        std::string error;
        ASSERT_TRUE(AtomicFile_cls::Write(path, "old\r\n", error)) << error;
        ASSERT_TRUE(AtomicFile_cls::Write(path, "new " + name + "\r\n", error)) << error;
        EXPECT_EQ(ReadFile(path), "new " + name + "\r\n");
        EXPECT_FALSE(FileExists(tmp));
    }
    EXPECT_NE(AtomicFile_cls::TempPathFor(dir.File(names[2])), AtomicFile_cls::TempPathFor(dir.File(names[4])));
    EXPECT_EQ(testsupport::FolderNames(dir.Path()).size(), std::size(names)) << "no temporary file is left";
}

// A file nobody may write (root neither), or this process may not, is refused with the
// reason and kept as it was, though its folder takes new files.
TEST(AtomicFile, AReadOnlyFileIsRefusedAndKept) {
    namespace fs = std::filesystem;
    for (const unsigned mode : {0444u, 0400u, 0555u}) {
        SCOPED_TRACE(testing::Message() << std::oct << mode);
        TempDir dir;
        const std::string path = dir.File("shared.ptp");
        WriteFile(path, "the team's project\r\n");
        fs::permissions(path, fs::perms(mode));
        std::string error;
        EXPECT_FALSE(AtomicFile_cls::Write(path, "replaced\r\n", error));
        EXPECT_EQ(ReadFile(path), "the team's project\r\n");
        EXPECT_EQ(fs::status(path).permissions(), fs::perms(mode));
        EXPECT_NE(error.find("read-only"), std::string::npos) << error;
        EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
        EXPECT_NE(error.find(AtomicWriteReport::KeptLine()), std::string::npos) << error;
        EXPECT_EQ(testsupport::FolderNames(dir.Path()), std::vector<std::string>{"shared.ptp"});
    }
}

// A replacement keeps the owner and group of the file it replaces. Root may give both; a
// user who may not is told what could not be kept, and a member of the file's group
// keeps the group. Needs root (to make files of other users).
TEST(AtomicFile, ReplacementKeepsOwnerAndGroupWhereItMay) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to give files to other users";
    namespace fs = std::filesystem;
    TempDir dir;
    fs::permissions(dir.Path(), fs::perms::all);
    const uid_t owner = 4321;
    const gid_t team = 4322;
    const std::string shared = dir.File("shared.ptp");
    WriteFile(shared, "old\r\n");
    ASSERT_EQ(chown(shared.c_str(), owner, team), 0);
    ASSERT_EQ(chmod(shared.c_str(), 0664), 0);
    AtomicWriteReport report;
    ASSERT_TRUE(AtomicFile_cls::Write(shared, "by root\r\n", report)) << report.reason;
    struct stat st {};
    ASSERT_EQ(stat(shared.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, owner);
    EXPECT_EQ(st.st_gid, team);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    EXPECT_EQ(report.notice, "");

    struct Case {
        const char* what;
        std::vector<gid_t> groups;  ///< the saver's further groups
        gid_t group;                ///< the file's group afterwards
        bool groupLost;
    };
    const Case cases[] = {{"a member of the file's group", {team}, team, false},
                          {"a stranger to the file's group", {}, 65534, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = dir.File(std::string("team-") + (c.groupLost ? "b" : "a") + ".ptp");
        const std::string told = file + ".notice";
        WriteFile(file, "old\r\n");
        ASSERT_EQ(chown(file.c_str(), owner, team), 0);
        ASSERT_EQ(chmod(file.c_str(), 0666), 0);
        const int code = RunAsNobody(c.groups, [&] {
            AtomicWriteReport r;
            if (!AtomicFile_cls::Write(file, "by nobody\r\n", r)) return 1;
            std::FILE* f = std::fopen(told.c_str(), "wb");
            if (!f) return 2;
            std::fputs(r.notice.c_str(), f);
            return std::fclose(f) == 0 ? 0 : 2;
        });
        ASSERT_EQ(code, 0) << "1: the save failed, 2: the notice could not be kept, 90: no rights dropped";
        EXPECT_EQ(ReadFile(file), "by nobody\r\n");
        ASSERT_EQ(stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(st.st_gid, c.group);
        EXPECT_EQ(st.st_mode & 07777, 0666u);
        const std::string notice = ReadFile(told);
        EXPECT_NE(notice.find("owner \"4321\""), std::string::npos) << notice;
        EXPECT_EQ(notice.find("group \"4322\"") != std::string::npos, c.groupLost) << notice;
        EXPECT_NE(notice.find("Operation not permitted"), std::string::npos) << notice;
    }
}

// A user who saves a project of one of his further groups (a team's shared project, 664)
// keeps it the team's: the replacement is given the group of the file it replaces, not the
// saver's own group, and nothing is told. Runs as a user with a further group; as root the
// test above gives files to other users and groups.
TEST(AtomicFile, ASaverKeepsTheGroupOfTheTeamsProject) {
    if (geteuid() == 0) GTEST_SKIP() << "as root, ReplacementKeepsOwnerAndGroupWhereItMay tests it";
    std::vector<gid_t> groups(static_cast<size_t>(std::max(0, getgroups(0, nullptr))));
    if (!groups.empty()) groups.resize(static_cast<size_t>(std::max(0, getgroups(static_cast<int>(groups.size()), groups.data()))));
    gid_t team = getegid();
    for (const gid_t g : groups)
        if (g != getegid()) team = g;
    if (team == getegid()) GTEST_SKIP() << "this user belongs to no group besides his own";
    TempDir dir;
    const std::string shared = dir.File("shared.ptp");
    WriteFile(shared, "old\r\n");
    ASSERT_EQ(chown(shared.c_str(), static_cast<uid_t>(-1), team), 0);
    ASSERT_EQ(chmod(shared.c_str(), 0664), 0);
    AtomicWriteReport report;
    ASSERT_TRUE(AtomicFile_cls::Write(shared, "new\r\n", report)) << report.reason;
    struct stat st {};
    ASSERT_EQ(stat(shared.c_str(), &st), 0);
    EXPECT_EQ(ReadFile(shared), "new\r\n");
    EXPECT_EQ(st.st_uid, geteuid());
    EXPECT_EQ(st.st_gid, team);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    EXPECT_EQ(report.notice, "");
}
