// The message box of a failed snapshot read: one per load, and its text says what it
// stands for.
#include <gtest/gtest.h>

#include "app/ReadFailureNotice.h"

#include <string>

TEST(ReadFailureNotice, OneBoxPerLoad) {
    ReadFailureNotice_cls notice;
    EXPECT_TRUE(notice.TakeBox());
    EXPECT_FALSE(notice.TakeBox());
    notice.BeginLoad();
    EXPECT_TRUE(notice.TakeBox());
}

// A failure at a line or byte leaves the whole frame out, which the box says; a sequence
// of several files is told that later failures get no box.
TEST(ReadFailureNotice, TheBoxSaysWhatItStandsFor) {
    const std::string whole = "\nThe whole frame was left out: none of its particles are shown.";
    const std::string others =
        "\nOther files of this sequence that cannot be read are not told in a box again; the status line names "
        "each when its frame is shown.";
    struct Case {
        std::string error;
        bool othersMayFail;
        std::string expected;
        std::string grammar = "";  ///< the grammar text of a header that could not be read
    };
    const std::string words = "/d/run0003.txt: line 7: value 1 'abc' is not a number";
    const std::string header = "/d/huge0000.dat: byte 4: particle count 2000000000 needs 80000000008 bytes";
    const std::string gone = "/d/run0015.txt: cannot open the file: No such file or directory";
    const Case cases[] = {
        {words, false, words + whole},
        {words, true, words + whole + others},
        {header, false, header + whole},
        {gone, true, gone + others},
        {gone, false, gone},
        {header, true, header + whole + "\nread with G" + others, "read with G"},
        {"/d/line 3/run0001.txt: cannot open the file: No such file or directory", false,
         "/d/line 3/run0001.txt: cannot open the file: No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(ReadFailureNotice_cls::BoxText(c.error, c.othersMayFail, c.grammar), c.expected);
    }
}
