// Text of the numeric entries: values read back exactly, whatever the locale.
#include <gtest/gtest.h>

#include "common/EntryNumber.h"

#include "tests/support/TestFiles.h"

// Each text must parse to exactly the double the compiler gives for the literal.
// "0.3333333333333333" has enough digits to land on 1.0/3.
TEST(EntryNumber, TextsWithEveryDigitReadBackExactly) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"0.1", 0.1}, {"1234.5678", 1234.5678}, {"0.29", 0.29}, {"1.5", 1.5}, {"0", 0},
        {"-2.25", -2.25}, {"1e-07", 1e-7}, {"123456789", 123456789.0}, {"0.3333333333333333", 1.0 / 3},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseEntryNumber(c.text), c.value) << c.text;
}

// Only a point counts as a decimal mark, even under a comma locale, so "1,5" stops at the comma
// and reads as 1. Leading spaces are skipped, trailing text is ignored and text with no number
// reads as 0.
TEST(EntryNumber, ParsingIgnoresTheLocaleAndTrailingText) {
    testsupport::CommaLocale comma;
    EXPECT_EQ(ParseEntryNumber("0.29"), 0.29);
    EXPECT_EQ(ParseEntryNumber("  2.5abc"), 2.5);
    EXPECT_EQ(ParseEntryNumber("abc"), 0);
    EXPECT_EQ(ParseEntryNumber(""), 0);
    EXPECT_EQ(ParseEntryNumber("1,5"), 1);
}

TEST(EntryNumber, TextsTheValueCannotHoldAreRefused) {
    testsupport::CommaLocale comma;
    struct Case {
        const char* text;
        bool asFloat;
        unsigned needs;
        EntryVerdict verdict;
    };
    // A float refuses 1e39 and 3.41e38, which a double accepts, while 3.4028235e38 rounds to the
    // largest float and passes. NaN and infinity texts are refused as out of range, and an
    // underflow reads as 0 and is accepted. ENTRY_NEEDS_NUMBER refuses text with no leading number
    // but accepts "2x". ENTRY_NEEDS_POSITIVE refuses anything that reads as 0 or less, including
    // 1e-50 as a float.
    const Case cases[] = {
        {"1e400", false, 0, ENTRY_REFUSED_RANGE},
        {"-1e400", false, 0, ENTRY_REFUSED_RANGE},
        {"1e400", true, 0, ENTRY_REFUSED_RANGE},
        {"1e39", true, 0, ENTRY_REFUSED_RANGE},
        {"1e39", false, 0, ENTRY_TAKEN},
        {"3.4028235e38", true, 0, ENTRY_TAKEN},  // rounds to the largest float
        {"3.41e38", true, 0, ENTRY_REFUSED_RANGE},
        {"1e308", false, 0, ENTRY_TAKEN},
        {"1e-400", false, 0, ENTRY_TAKEN},  // too small: reads as 0
        {"nan", false, 0, ENTRY_REFUSED_RANGE},
        {" -NaN(1)", true, 0, ENTRY_REFUSED_RANGE},
        {"inf", false, 0, ENTRY_REFUSED_RANGE},
        {"+Infinity", false, 0, ENTRY_REFUSED_RANGE},
        {"abc", false, 0, ENTRY_TAKEN},  // reads as 0, as it always has
        {"abc", false, ENTRY_NEEDS_NUMBER, ENTRY_REFUSED_NO_NUMBER},
        {"", false, ENTRY_NEEDS_NUMBER, ENTRY_REFUSED_NO_NUMBER},
        {"2x", false, ENTRY_NEEDS_NUMBER, ENTRY_TAKEN},
        {"0", true, ENTRY_NEEDS_POSITIVE, ENTRY_REFUSED_NOT_POSITIVE},
        {"-2", true, ENTRY_NEEDS_POSITIVE, ENTRY_REFUSED_NOT_POSITIVE},
        {"abc", true, ENTRY_NEEDS_POSITIVE, ENTRY_REFUSED_NOT_POSITIVE},
        {"1e-50", true, ENTRY_NEEDS_POSITIVE, ENTRY_REFUSED_NOT_POSITIVE},  // a float holds it as 0
        {"0.5", true, ENTRY_NEEDS_POSITIVE, ENTRY_TAKEN},
        {"1e400", true, ENTRY_NEEDS_POSITIVE, ENTRY_REFUSED_RANGE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JudgeEntryReal(c.text, c.asFloat, c.needs), c.verdict)
            << '"' << c.text << '"' << (c.asFloat ? " float" : " double") << " needs " << c.needs;
    // The integer judge applies the same needs flags, and with no flags it accepts "abc".
    EXPECT_EQ(JudgeEntryInt("abc", ENTRY_NEEDS_NUMBER), ENTRY_REFUSED_NO_NUMBER);
    EXPECT_EQ(JudgeEntryInt(" 12", ENTRY_NEEDS_NUMBER), ENTRY_TAKEN);
    EXPECT_EQ(JudgeEntryInt("abc", 0), ENTRY_TAKEN);
}
