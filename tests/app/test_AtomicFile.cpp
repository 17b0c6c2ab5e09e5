/*
 * Tests for AtomicFile_cls saves, which must leave the target holding either the whole new text or
 * its old content, and never a leftover file at TempPathFor. Write reports failure by returning
 * false and filling the error string. WriteFailingAfter and WriteFailingSync make a save fail
 * partway through the text or at the flush to disk. Other cases cover a directory in the target's
 * place, a missing parent directory, keeping the target's permissions, and targets reached through
 * symbolic links. Each test works in its own TempDir, whose File builds paths inside it.
 */
#include <gtest/gtest.h>

#include "app/AtomicFile.h"
#include "tests/support/TestFiles.h"

#include <filesystem>
#include <string>

#include <sys/stat.h>

using testsupport::FileExists;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

TEST(AtomicFile, WritesNewFileAndReplacesOldOne) {
    TempDir dir;
    const std::string path = dir.File("a.ptp");
    std::string error;
    // The error text is streamed into the assertion, so a failed save shows its own reason.
    ASSERT_TRUE(AtomicFile_cls::Write(path, "first\r\n", error)) << error;
    EXPECT_EQ(ReadFile(path), "first\r\n");
    ASSERT_TRUE(AtomicFile_cls::Write(path, "second\r\n", error)) << error;
    EXPECT_EQ(ReadFile(path), "second\r\n");
    // A successful replace must consume the temporary, otherwise every save would leave one beside
    // the project.
    EXPECT_FALSE(FileExists(AtomicFile_cls::TempPathFor(path)));
}

TEST(AtomicFile, WriteFailingMidwayLeavesOldFileAndNoTemporary) {
    TempDir dir;
    const std::string path = dir.File("project.ptp");
    const std::string old = "LastOpenedFilePTP=old\r\nTimeMaxFrame=99\r\n";
    WriteFile(path, old);
    const std::string text(10000, 'x');
    // Failure points range from before the first byte (0) to one byte short of the 10000-byte
    // text, and every one must leave the old content in place.
    for (size_t failAfter : {size_t(0), size_t(1), size_t(4096), size_t(9999)}) {
        std::string error;
        EXPECT_FALSE(AtomicFile_cls::WriteFailingAfter(path, text, failAfter, error));
        EXPECT_EQ(ReadFile(path), old) << "fail after " << failAfter;
        EXPECT_FALSE(FileExists(AtomicFile_cls::TempPathFor(path)));
        // The message has to name the file being saved, not only the low-level cause.
        EXPECT_NE(error.find("project.ptp"), std::string::npos) << error;
    }
}

TEST(AtomicFile, TargetsThatCannotBeWrittenFailWithoutDamage) {
    TempDir dir;
    // a folder where the file should go: the rename fails, the folder and its content stay
    const std::string folder = dir.File("taken.ptp");
    // The directory gets content so the test can show that a failed replace neither removes nor
    // empties it.
    std::filesystem::create_directory(folder);
    WriteFile(folder + "/inside.txt", "keep");
    std::string error;
    EXPECT_FALSE(AtomicFile_cls::Write(folder, "text", error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadFile(folder + "/inside.txt"), "keep");
    EXPECT_FALSE(FileExists(AtomicFile_cls::TempPathFor(folder)));

    // a folder that does not exist: the temporary file cannot even be created
    error.clear();
    // The parent "missing" is never created, so the failure comes before any rename, and the
    // message must still carry the path as given.
    EXPECT_FALSE(AtomicFile_cls::Write(dir.File("missing/x.ptp"), "text", error));
    EXPECT_NE(error.find("missing/x.ptp"), std::string::npos) << error;
}

// A save keeps the permissions of the file it replaces; a new file gets the umask's.
TEST(AtomicFile, ReplacementKeepsTheTargetsPermissions) {
    namespace fs = std::filesystem;
    TempDir dir;
    // The mask is fixed so the new file's mode is known: 0666 masked by 022 gives the expected
    // 0644.
    const mode_t oldMask = ::umask(022);
    const std::string fresh = dir.File("new.ptp");
    std::string error;
    ASSERT_TRUE(AtomicFile_cls::Write(fresh, "a\r\n", error)) << error;
    EXPECT_EQ(fs::status(fresh).permissions(), fs::perms(0644));

    // The read-only 0444 case also shows that a save replaces the file rather than writing into
    // it, since writing in place would need write permission.
    for (unsigned mode : {0640u, 0600u, 0444u, 0664u, 0755u}) {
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
    // WriteFailingSync fails at the flush to disk that comes before the rename, so the rename
    // never happens.
    EXPECT_FALSE(AtomicFile_cls::WriteFailingSync(path, "new text\r\n", error));
    EXPECT_EQ(ReadFile(path), "old\r\n");
    EXPECT_FALSE(FileExists(AtomicFile_cls::TempPathFor(path)));
    EXPECT_NE(error.find("synced.ptp"), std::string::npos) << error;
    // The message must say that the disk step failed, as well as naming the file.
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
    // Each link shape is checked: an absolute target, a relative one resolved from the link's own
    // directory (desk/../store), and a link to another link.
    const Case cases[] = {
        {"desk/absolute.ptp", real},
        {"desk/relative.ptp", "../store/scene.ptp"},
        {"desk/chained.ptp", dir.File("desk/absolute.ptp")},
    };
    int round = 0;
    for (const Case& c : cases) {
        const std::string link = dir.File(c.link);
        // The chained case points at desk/absolute.ptp, which the first iteration creates, so the
        // order of cases matters.
        fs::create_symlink(c.target, link);
        const std::string text = "saved " + std::to_string(++round) + "\r\n";
        std::string error;
        ASSERT_TRUE(AtomicFile_cls::Write(link, text, error)) << c.link << ": " << error;
        EXPECT_EQ(ReadFile(real), text) << c.link;
        // Replacing the file at the link's own path would turn the link into a regular file, so
        // the save has to go to where the link leads.
        EXPECT_TRUE(fs::is_symlink(link)) << c.link << " is still a link";
        EXPECT_EQ(fs::read_symlink(link).string(), c.target) << c.link;
        EXPECT_FALSE(FileExists(AtomicFile_cls::TempPathFor(link))) << c.link;
        // The temporary is checked both next to the link and next to the real file, because the
        // save may work in either directory.
        EXPECT_FALSE(FileExists(AtomicFile_cls::TempPathFor(real))) << c.link;
    }
    // After all three saves the real path is still a regular file and has not become a link.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(real)));
}
