// The files a run would replace and the one question about them.
#include <gtest/gtest.h>

#include "common/ReplacedFiles.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/support/TestFiles.h"

TEST(ReplacedFiles, OnlyExistingRegularFilesCountEachOnceInOrder) {
    testsupport::TempDir dir;
    for (const char* name : {"a.png", "c.png"}) testsupport::WriteFile(dir.File(name), "picture");
    ASSERT_EQ(mkdir(dir.File("folder.png").c_str(), 0700), 0);  // a folder's write fails and says so
    auto path = [&](const char* name) { return wxString::FromUTF8(dir.File(name)); };
    const std::vector<wxString> names = {path("c.png"), path("b.png"), path("folder.png"), path("a.png"), path("c.png")};
    EXPECT_EQ(ExistingFiles(names), (std::vector<wxString>{path("c.png"), path("a.png")}));
    EXPECT_TRUE(ExistingFiles({}).empty());
}

TEST(ReplacedFiles, QuestionNamesOneFileOrCountsAndNamesTheFirstFew) {
    const struct {
        std::vector<wxString> existing;
        size_t listed;
        const char* question;
    } cases[] = {
        {{"/o/a.png"}, 5, "\"/o/a.png\" already exists.\nReplace it?"},
        {{"/o/a.png", "/o/b.png"}, 5, "2 files already exist:\n\"/o/a.png\"\n\"/o/b.png\"\nReplace them?"},
        {{"/o/1", "/o/2", "/o/3", "/o/4"}, 2, "4 files already exist:\n\"/o/1\"\n\"/o/2\"\nand 2 more.\nReplace them?"},
        {{"/o/1", "/o/2", "/o/3"}, 3, "3 files already exist:\n\"/o/1\"\n\"/o/2\"\n\"/o/3\"\nReplace them?"},
    };
    for (const auto& c : cases) EXPECT_EQ(ReplaceQuestion(c.existing, c.listed), c.question);
    // The first few by default: a run over thousands of files asks in a box of a few lines.
    std::vector<wxString> many;
    for (int k = 0; k < 3000; ++k) many.push_back(wxString::Format("/o/f%04d.png", k));
    const wxString q = ReplaceQuestion(many);
    EXPECT_TRUE(q.StartsWith("3000 files already exist:\n\"/o/f0000.png\"\n")) << q;
    EXPECT_TRUE(q.EndsWith("\n\"/o/f0004.png\"\nand 2995 more.\nReplace them?")) << q;
}
