/*
 * Tests the platform's number text against the C library read in the "C" locale. Formatting is
 * compared with snprintf, and shortest or exact text must read back to the same bits. Prefix
 * reading is checked like atof, with the count of characters taken and clamping beyond the range,
 * while whole-field reading refuses out-of-range values. The runtime reader is checked against
 * strtod and strtof, and all of it must hold under a decimal-comma locale.
 */
#include <gtest/gtest.h>

#include "platform/FileNumbers.h"
#include "tests/support/NumberTextCases.h"
#include "tests/support/TestFiles.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
// 512 bytes hold the longest text the tests ask for: "%f" of 1e300 is 301 digits plus ".000000",
// 308 characters.
std::string Printf(const char* fmt, double v) {
    char buf[512];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}
}  // namespace

TEST(FileNumbers, FormattingMatchesPrintfInTheCLocale) {
    // -0.0 checks the sign, 5e-324 is the smallest subnormal, and 1e300 gives the long fixed text.
    const double values[] = {0.0, -0.0, 1.0, 0.1, 1234.5678, 1e-7, 123456789.0, -3.25e21,
                             0.29, 2.0 / 3.0, 1e300, 5e-324};
    for (double v : values) {
        EXPECT_EQ(platform::FormatG(v), Printf("%g", v));
        EXPECT_EQ(platform::FormatG(v, 12), Printf("%.12g", v));
        EXPECT_EQ(platform::FormatF(v), Printf("%f", v));
        EXPECT_EQ(platform::FormatF(v, 3), Printf("%.3f", v));
        EXPECT_EQ(platform::FormatE(v, 4), Printf("%.4e", v));
    }
}

TEST(FileNumbers, ShortestTextReadsBackExactly) {
    // 1e-310 is subnormal and DBL_MAX the largest finite value; the read-back must be exactly
    // equal, not merely close.
    for (double v : {0.1, 1.0 / 3.0, 1e-310, DBL_MAX, -2.5}) {
        double back = 0;
        ASSERT_TRUE(platform::ParseDouble(platform::FormatShortest(v), back));
        EXPECT_EQ(back, v);
    }
    float f = 0;
    // The float overload must give text that reads back as the float 0.29f, which differs from the
    // double 0.29.
    ASSERT_TRUE(platform::ParseFloat(platform::FormatShortest(0.29f), f));
    EXPECT_EQ(f, 0.29f);
}

// Fixed decimals where they hold the value, the shortest exact text where they do not.
TEST(FileNumbers, FixedTextThatMustReadBackExactly) {
    const struct {
        double v;
        const char* text;
    } table[] = {
        {0.5, "0.500000000"},        {0.1, "0.100000000"},         {-0.0, "-0.000000000"},
        {1.0 / 3.0, "0.3333333333333333"}, {0.1234567891, "0.1234567891"}, {1e-310, "1e-310"},
    };
    // With 9 decimals, 0.5 and 0.1 read back exactly and keep the fixed form. 1/3 and 0.1234567891
    // would not, and 1e-310 would print as all zeros, so each gets its shortest exact text
    // instead.
    for (const auto& c : table) {
        const std::string text = platform::FormatFExact(c.v, 9);
        EXPECT_EQ(text, c.text) << c.v;
        double back = 1;
        ASSERT_TRUE(platform::ParseDouble(text, back));
        EXPECT_EQ(back, c.v) << text;
        // -0.0 == 0.0 compares true, so the sign bit is checked on its own.
        EXPECT_EQ(std::signbit(back), std::signbit(c.v)) << text;
    }
    double back = 0;
    // DBL_MAX in fixed form is 309 digits before the point and must still read back exactly.
    ASSERT_TRUE(platform::ParseDouble(platform::FormatFExact(DBL_MAX, 6), back));
    EXPECT_EQ(back, DBL_MAX);
}

TEST(FileNumbers, ParsingReadsPrefixesLikeAtof) {
    struct Case {
        const char* text;
        bool ok;
        double value;
        size_t used;
    } cases[] = {
        {"1.5", true, 1.5, 3},      {"  -2e3xyz", true, -2000, 6}, {"+4", true, 4, 2},
        {".5", true, 0.5, 2},       {"abc", false, 0, 0},          {"", false, 0, 0},
        {"+", false, 0, 0},         {"1e999", true, DBL_MAX, 5},   {"-1e999", true, -DBL_MAX, 6},
        {"1e-999", true, 0.0, 6},   {"3,5", true, 3, 1},
    };
    // "  -2e3xyz" takes 6 characters, the two blanks included. "1e999" clamps to DBL_MAX and
    // "1e-999" gives 0. "3,5" stops at the comma after 1 character.
    for (const Case& c : cases) {
        double v = -99;
        size_t used = 0;
        EXPECT_EQ(platform::ParseDouble(c.text, v, &used), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
            EXPECT_EQ(used, c.used) << c.text;
        } else {
            // A failed parse leaves the output untouched at -99.
            EXPECT_EQ(v, -99) << c.text;
        }
    }
    int64_t big = 0;
    // A too-large integer prefix is clamped to INT64_MAX, while a minus sign is refused outright
    // for the unsigned reader.
    ASSERT_TRUE(platform::ParseInt64("99999999999999999999", big));
    EXPECT_EQ(big, INT64_MAX);
    uint64_t u = 0;
    EXPECT_FALSE(platform::ParseUInt64("-1", u));
    EXPECT_EQ(platform::ToInt(" 42 rest"), 42);
    EXPECT_EQ(platform::ToDouble("x"), 0.0);
}

// The one rule for numbers in text, as a whole field (blanks around it only) and as the
// prefix an atof-like reader takes.
TEST(FileNumbers, OneRuleForNumbersInText) {
    // A failed whole field sets the output to 0 (checked next), whereas a failed prefix leaves it
    // at -99.
    for (const testsupport::NumberTextCase& c : testsupport::FloatTextCases()) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        float f = -99;
        double d = -99;
        EXPECT_EQ(platform::ParseNumberField(c.text, f), c.field);
        EXPECT_EQ(platform::ParseNumberField(c.text, d), c.field);
        EXPECT_EQ(f, c.field ? static_cast<float>(c.value) : 0.0f);
        EXPECT_EQ(static_cast<float>(d), c.field ? static_cast<float>(c.value) : 0.0f);
        f = -99;
        d = -99;
        size_t usedF = 0, usedD = 0;
        EXPECT_EQ(platform::ParseFloat(c.text, f, &usedF), c.prefix);
        EXPECT_EQ(platform::ParseDouble(c.text, d, &usedD), c.prefix);
        EXPECT_EQ(f, c.prefix ? static_cast<float>(c.prefixValue) : -99.0f);
        EXPECT_EQ(static_cast<float>(d), c.prefix ? static_cast<float>(c.prefixValue) : -99.0f);
        if (c.prefix) {
            EXPECT_EQ(usedF, c.used);
            EXPECT_EQ(usedD, c.used);
        }
    }
    // The int and int64 readers must take the same number of characters for every case.
    for (const testsupport::NumberTextCase& c : testsupport::IntegerTextCases()) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        long long field = -99;
        EXPECT_EQ(platform::ParseNumberField(c.text, field), c.field);
        EXPECT_EQ(field, c.field ? static_cast<long long>(c.value) : 0);
        int i = -99;
        int64_t i64 = -99;
        size_t used = 0, used64 = 0;
        EXPECT_EQ(platform::ParseInt(c.text, i, &used), c.prefix);
        EXPECT_EQ(platform::ParseInt64(c.text, i64, &used64), c.prefix);
        EXPECT_EQ(i, c.prefix ? static_cast<int>(c.prefixValue) : -99);
        EXPECT_EQ(i64, c.prefix ? static_cast<int64_t>(c.prefixValue) : -99);
        if (c.prefix) {
            EXPECT_EQ(used, c.used);
            EXPECT_EQ(used64, c.used);
        }
    }
    // Beyond the range: a whole field is refused, a prefix is clamped.
    float f = 0;
    // Whole fields beyond the range are refused, both overflow and underflow, whereas the prefix
    // "1e-999" above read as 0.
    EXPECT_FALSE(platform::ParseNumberField("1e999", f));
    EXPECT_FALSE(platform::ParseNumberField("-1e-999", f));
    long long big = 0;
    EXPECT_FALSE(platform::ParseNumberField("99999999999999999999", big));
    unsigned long long u = 0;
    EXPECT_FALSE(platform::ParseNumberField("-1", u));
    // A leading plus is accepted, and 18446744073709551615 is exactly UINT64_MAX, so it fits.
    EXPECT_TRUE(platform::ParseNumberField("+18446744073709551615", u));
    EXPECT_EQ(u, UINT64_MAX);
}

// The settings' floating-point text is read as strtod and strtof read it in the "C" locale:
// the same length and value, hexadecimal numbers, infinities and NaNs included. Only a
// value beyond the range differs on purpose: the nearest finite value, said by `inRange`.
TEST(FileNumbers, RuntimeReadingMatchesStrtod) {
    const char* texts[] = {"0x10",  "-0X1.8p1", "0x",   "0xg",      "0x.8",  "0x1P-2",     "0x1p",
                           "0x1p+", "inf",      "-Inf", "INFINITY", "infinit", "+infinity", "nan",
                           "-nan(ab_1)", "nan(", "nan(a b)", "1.5e3", ".5", "5.", "+7", "1e", "-0",
                           "abc", "", "x1", "-", "0x1.fffffep127", "4.94066e-324"};
    for (const char* t : texts) {
        SCOPED_TRACE(std::string("\"") + t + "\"");
        char* endD = nullptr;
        char* endF = nullptr;
        const double wantD = std::strtod(t, &endD);
        const float wantF = std::strtof(t, &endF);
        double d = -99;
        float f = -99;
        bool inD = false, inF = false;
        // The count of characters taken must equal the distance strtod or strtof moved its end
        // pointer.
        EXPECT_EQ(platform::ReadRuntimeNumber(t, d, &inD), size_t(endD - t));
        EXPECT_EQ(platform::ReadRuntimeNumber(t, f, &inF), size_t(endF - t));
        // When strtod takes nothing, both outputs must stay at -99.
        if (endD == t) {
            EXPECT_EQ(d, -99);
            EXPECT_EQ(f, -99);
            continue;
        }
        EXPECT_TRUE(inD);
        // For example, "4.94066e-324" is a nonzero double but strtof gives 0, so only the float
        // read is out of range.
        EXPECT_EQ(inF, !(wantF == 0 && wantD != 0));  // a double's tiniest values are none of a float
        // NaN never equals itself, so NaNs are checked by isnan and their sign bit.
        if (std::isnan(wantD)) {
            EXPECT_TRUE(std::isnan(d) && std::isnan(f));
            EXPECT_EQ(std::signbit(d), std::signbit(wantD));
        } else {
            EXPECT_EQ(d, wantD);
            EXPECT_EQ(f, wantF);
            EXPECT_EQ(std::signbit(d), std::signbit(wantD));
        }
    }
    // Beyond the range: the nearest finite value (0 for one too small), out of range.
    struct Case {
        const char* text;
        double value;
    };
    // Each text is taken whole, the value is clamped to the nearest finite one, and the flag
    // reports out of range.
    const Case beyond[] = {{"1e999", DBL_MAX}, {"-0x1p99999", -DBL_MAX}, {"0x1p-99999", 0.0}};
    for (const Case& c : beyond) {
        double d = -99;
        bool in = true;
        EXPECT_EQ(platform::ReadRuntimeNumber(c.text, d, &in), std::string(c.text).size()) << c.text;
        EXPECT_EQ(d, c.value) << c.text;
        EXPECT_FALSE(in) << c.text;
    }
    // With blanks first, as strtod: how many characters were taken, blanks included.
    double d = 0;
    size_t used = 0;
    // Two blanks plus "-0x10" make 7 characters; the reading stops at the blank before 9.
    EXPECT_TRUE(platform::ParseRuntimeReal(" \t-0x10 9", d, &used));
    EXPECT_EQ(d, -16);
    EXPECT_EQ(used, 7u);
    EXPECT_FALSE(platform::ParseRuntimeReal("  nope", d, &used));
}

TEST(FileNumbers, UnaffectedByADecimalCommaLocale) {
    testsupport::CommaLocale comma;
    ASSERT_TRUE(comma.Ok()) << "the set-up script creates de_DE.UTF-8";
    // The comma from printf proves the locale is in force before the platform functions are
    // checked.
    EXPECT_EQ(Printf("%g", 1.5), "1,5");  // the locale is really in force
    EXPECT_EQ(platform::FormatG(1.5), "1.5");
    EXPECT_EQ(platform::FormatF(0.25, 2), "0.25");
    EXPECT_EQ(platform::ToDouble("1.5"), 1.5);
}
