#include <gtest/gtest.h>

#include <filesystem>

#include "platform/TextDecoding.h"
#include "tests/support/TestFiles.h"

using platform::DecodeText;
using platform::SplitLines;
using platform::TextEncoding;

TEST(TextDecoding, Utf8WithAndWithoutMarkIsUtf8) {
    auto plain = DecodeText("Key=\xE6\x97\xA5\xE6\x9C\xAC\r\n");
    ASSERT_TRUE(plain.ok);
    EXPECT_EQ(plain.encoding, TextEncoding::Utf8);
    EXPECT_EQ(plain.utf8, "Key=\xE6\x97\xA5\xE6\x9C\xAC\r\n");

    auto marked = DecodeText("\xEF\xBB\xBFKey=1\n");
    ASSERT_TRUE(marked.ok);
    EXPECT_EQ(marked.utf8, "Key=1\n");
}

TEST(TextDecoding, Cp932FilesDecodeToUtf8) {
    // "日本" and a half-width katakana in code page 932, plus the NEC row-13 circled 1
    auto text = DecodeText("Name=\x93\xFA\x96\x7B\xB1 \x87\x40\r\n");
    ASSERT_TRUE(text.ok) << text.error;
    EXPECT_EQ(text.encoding, TextEncoding::Cp932);
    EXPECT_EQ(text.utf8, "Name=\xE6\x97\xA5\xE6\x9C\xAC\xEF\xBD\xB1 \xE2\x91\xA0\r\n");
}

TEST(TextDecoding, UndecodableBytesAreReportedNotEmptied) {
    // 0x81 followed by 0x20 is neither UTF-8 nor a code page 932 pair
    auto text = DecodeText("A=1\n\x81\x20\n");
    EXPECT_FALSE(text.ok);
    EXPECT_NE(text.error.find("offset 4"), std::string::npos) << text.error;

    // Valid UTF-8 that code page 932 cannot read ("국") before a stray Latin-1 byte: the
    // offset told is the stray byte's, where the UTF-8 file goes wrong; so with a mark.
    const std::string utf8 = "Name=\xEA\xB5\xAD caf\xC3\xA9\nPath=/home/jos";
    for (const std::string& mark : {std::string(), std::string("\xEF\xBB\xBF")}) {
        auto bad = DecodeText(mark + utf8 + "\xE9/\n");
        EXPECT_FALSE(bad.ok);
        EXPECT_NE(bad.error.find("offset " + std::to_string(mark.size() + utf8.size())), std::string::npos)
            << bad.error;
    }
}

TEST(TextDecoding, LinesLoseTheirLineEnds) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\nb\r", {"a", "b"}},
        {"x=1\r\r\n", {"x=1\r"}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitLines(c.text), c.lines) << c.text;
}

TEST(TextDecoding, ReadingAFileNamesItOnFailure) {
    testsupport::TempDir dir;
    std::vector<std::string> lines;
    std::string error;
    EXPECT_FALSE(platform::ReadTextFileLines(dir.File("missing.txt"), lines, error));
    EXPECT_NE(error.find("missing.txt"), std::string::npos);

    testsupport::WriteFile(dir.File("bad.txt"), "ok\n\x81\x20");
    EXPECT_FALSE(platform::ReadTextFileLines(dir.File("bad.txt"), lines, error));
    EXPECT_NE(error.find("bad.txt"), std::string::npos);
    EXPECT_TRUE(lines.empty());

    // A folder where a file is looked for is told as one, not as a failed read.
    std::filesystem::create_directories(dir.File("folder.ptp"));
    EXPECT_FALSE(platform::ReadTextFileLines(dir.File("folder.ptp"), lines, error));
    EXPECT_EQ(error, dir.File("folder.ptp") + ": Is a directory");

    testsupport::WriteFile(dir.File("good.txt"), "A=1\r\nB=\x93\xFA\r\n");
    ASSERT_TRUE(platform::ReadTextFileLines(dir.File("good.txt"), lines, error)) << error;
    EXPECT_EQ(lines, (std::vector<std::string>{"A=1", "B=\xE6\x97\xA5"}));
}

// A name that is not UTF-8 is told with its stray bytes written out, its UTF-8 kept.
TEST(TextDecoding, ShowableTextKeepsUtf8AndWritesOutStrayBytes) {
    const struct {
        const char* bytes;
        const char* shown;
    } cases[] = {
        {"", ""},
        {"/tmp/\xc3\xa9 \xe6\x97\xa5.ptp", "/tmp/\xc3\xa9 \xe6\x97\xa5.ptp"},
        {"/tmp/lat\xe9.ptp", "/tmp/lat\\xE9.ptp"},
        {"\xff\xfe", "\\xFF\\xFE"},
        {"\xc3\xa9\xe6\x97", "\xc3\xa9\\xE6\\x97"},  // a sequence cut short
        {"a\xc0\xafz", "a\\xC0\\xAFz"},              // an overlong '/'
    };
    for (const auto& c : cases) EXPECT_EQ(platform::ShowableUtf8(c.bytes), c.shown) << c.bytes;
}
