/*
 * Checks the text-to-number readers of AsciiReader_cls: a fast float parser, cursor-moving field
 * readers for ints, floats and booleans, exact whole-field readers, scanf-like scanners, and the
 * FindChar and SkipToDelimiter searches. Every input is copied into a TailBuffer so the text ends
 * exactly at the end of its heap block, and any read past the end shows up in a sanitizer build.
 * The fast float parser is compared with std::from_chars and may be off by one ulp. The field and
 * scan tests check both the value returned and where the cursor, passed by reference, is left.
 */
#include <gtest/gtest.h>

#include "common/AsciiReader.h"

#include <charconv>
#include <cmath>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/support/NumberTextCases.h"

namespace {

// The text copied to the very end of a heap block: a read past it is a heap overflow that
// the sanitizer build reports.
class TailBuffer {
public:
    // The block holds exactly the text's bytes, with no terminating zero. Empty text gives begin()
    // == end(), so a reader must not touch a single byte.
    explicit TailBuffer(const std::string& text) : size_(text.size()), data_(new char[text.size()]) {
        if (size_) std::memcpy(data_.get(), text.data(), size_);
    }
    const char* begin() const { return data_.get(); }
    const char* end() const { return data_.get() + size_; }

private:
    size_t size_;
    std::unique_ptr<char[]> data_;
};

// Reference value: the standard's correctly rounded conversion of the same digits
// (leading blanks and a '+' removed, no exponent).
float Reference(const std::string& text) {
    // from_chars accepts neither leading blanks nor a '+', so both are stripped first.
    // chars_format::fixed keeps it from reading exponents, which the table and generated texts
    // never contain. The EXPECT flags any text that from_chars itself refuses.
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i < text.size() && text[i] == '+') ++i;
    float v = 0.0f;
    auto r = std::from_chars(text.data() + i, text.data() + text.size(), v, std::chars_format::fixed);
    EXPECT_EQ(r.ec, std::errc()) << text;
    return v;
}

int64_t UlpDistance(float a, float b) {
    int32_t ia, ib;
    std::memcpy(&ia, &a, 4);
    std::memcpy(&ib, &b, 4);
    // map the sign-magnitude bit patterns onto one ordered integer line
    const int64_t la = ia < 0 ? int64_t(INT32_MIN) - ia : ia;
    const int64_t lb = ib < 0 ? int64_t(INT32_MIN) - ib : ib;
    return la > lb ? la - lb : lb - la;
}

// Goes through a TailBuffer, so ParseFloatFast sees a range with no terminator after it.
float Parse(const std::string& text) {
    TailBuffer b(text);
    return AsciiReader_cls::ParseFloatFast(b.begin(), b.end());
}

}  // namespace

// The fast parser does not have to round correctly, only to land within one ulp of the correctly
// rounded value. The table stresses digit counts beyond a 32-bit accumulator, long fractions,
// leading zeros and values at the edge of the float range.
TEST(AsciiReader, FloatsAgreeWithFromCharsWithinOneUlp) {
    const char* table[] = {
        "0", "-0", "7", "7.", ".25", "+3", "  -12.5", "0.1", "0.3", "123.456", "-98765.4321",
        "16777216", "16777217", "16777219", "0.000001", "1.17549435", "3.4028234",
        // ten digits and more: past a 32-bit accumulator
        "2147483648", "4294967296.5", "1234567890.123", "12345678901234567890",
        "123456789012345678901234567890", "-99999999999999999999.99999", "1000000000.0000000001",
        "0.1234567890123456789012345", "3.14159265358979323846264338327950288",
        "0.000000000000000000000000000001234", "000000000000000000000000000042.5",
        "0.00000000000000000000000000000000000001", "9007199254740993", "9007199254740993.5",
        "340282346638528859811704183484516925440", "-340282346638528859811704183484516925440",
        "0.500000059604644775390625", "0.5000000596046447753906251", "0.5000000596046447753906249",
        "   +00001.00000000000000000000000000000000001",
    };
    for (const char* t : table) {
        EXPECT_LE(UlpDistance(Parse(t), Reference(t)), 1) << t << " read " << Parse(t);
    }

    // many digit lengths and magnitudes, as printed by other programs
    std::mt19937_64 rng(12345);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> scale(-12, 20), precision(0, 25);
    char buf[128];
    for (int i = 0; i < 200000; ++i) {
        const double v = mantissa(rng) * std::pow(10.0, scale(rng));
        auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, precision(rng));
        const std::string t(buf, r.ptr);
        ASSERT_LE(UlpDistance(Parse(t), Reference(t)), 1) << t;
    }
}

// ParseFloatFast skips spaces but not tabs, takes one sign, digits and a point, and stops at any
// other character with what it has so far. So "1e5" reads 1, "12,5" reads 12, "4.5.6" reads 4.5,
// and "\t5" or "- 3" read 0. Digits beyond the float range clamp to the largest float.
TEST(AsciiReader, NarrowNumberSyntax) {
    struct Case {
        const char* text;
        float value;
    } cases[] = {
        {"  -12.5", -12.5f}, {"+3", 3.0f}, {".25", 0.25f}, {"7.", 7.0f},   {"1e5", 1.0f},
        {"abc", 0.0f},       {"", 0.0f},   {"-", 0.0f},     {"  ", 0.0f}, {"\t5", 0.0f},
        {"12,5", 12.0f},     {"4.5.6", 4.5f}, {"- 3", 0.0f}, {"1.5x", 1.5f},
        {"1" "00000000000000000000000000000000000000000", 3.4028235e38f},  // clamped
    };
    for (const Case& c : cases) EXPECT_EQ(Parse(c.text), c.value) << '"' << c.text << '"';
}

// ParseIntField returns the number at the cursor, clamped to the int range, and moves the cursor
// to the delimiter, or to the end when there is none. A cursor already on the delimiter stays put
// even though the number after it is read: "  5 6" with ' ' gives 5 and offset 0. " 12.5" with '.'
// gives 12 and stops on the point at offset 3.
TEST(AsciiReader, IntFieldsClampInsteadOfOverflowing) {
    struct Case {
        const char* text;
        char delimiter;
        int value;
        // Counted from begin(), so " -42/7" ending at 4 means the cursor sits on '/'.
        long offset;  // where the cursor ends, -1 for the end of the buffer
    } cases[] = {
        {" -42/7", '/', -42, 4},
        {"+17 x", ' ', 17, 3},
        {"  5 6", ' ', 5, 0},  // a cursor on the delimiter stays
        {"2147483647\n", '\n', INT_MAX, 10},
        {"-2147483648\n", '\n', INT_MIN, 11},
        {"2147483648\n", '\n', INT_MAX, 10},
        {"12345678901234567890123\n", '\n', INT_MAX, 23},
        {"-99999999999999999999\n", '\n', INT_MIN, 21},
        {"x9\n", '\n', 0, 2},
        {" 12.5", '.', 12, 3},
        {"123", '\n', 123, -1},
        {"9876543210", '\n', INT_MAX, -1},
    };
    for (const Case& c : cases) {
        TailBuffer b(c.text);
        const char* cursor = b.begin();
        EXPECT_EQ(AsciiReader_cls::ParseIntField(cursor, c.delimiter, b.end()), c.value) << c.text;
        EXPECT_EQ(cursor, c.offset < 0 ? b.end() : b.begin() + c.offset) << c.text;
    }
}

// The same cursor rules as the int field. The value is read up to the first non-number character,
// independent of the delimiter. So "<1.5 , -2>" gives 0 but still walks to the ',' at 5, and
// "4.75" with '.' reads 4.75 while the cursor stops on the point at 1.
TEST(AsciiReader, FloatFieldMovesToTheDelimiter) {
    struct Case {
        const char* text;
        char delimiter;
        float value;
        long offset;
    } cases[] = {
        {"<1.5 , -2>", ',', 0.0f, 5},   // starts on '<': no number
        {"1.5 , -2>", ',', 1.5f, 4},
        {" -2>", '>', -2.0f, 3},
        {"3.25 4", ' ', 3.25f, 4},
        {" 3.25 4", ' ', 3.25f, 0},      // on the delimiter already
        {"10.5-3", '-', 10.5f, 4},
        {"-3;", '-', -3.0f, 0},          // the delimiter inside the number
        {"4.75", '.', 4.75f, 1},
        {"0.5", '\n', 0.5f, -1},
    };
    for (const Case& c : cases) {
        TailBuffer b(c.text);
        const char* cursor = b.begin();
        EXPECT_EQ(AsciiReader_cls::ParseFloatField(cursor, c.delimiter, b.end()), c.value) << c.text;
        EXPECT_EQ(cursor, c.offset < 0 ? b.end() : b.begin() + c.offset) << c.text;
    }
}

// Only the exact text "on" or "1" right before the delimiter (or the end) reads true. "ON", "on "
// and "11" are false. The cursor always ends on the delimiter, or at the end when there is none.
TEST(AsciiReader, BoolFieldsAndCharTests) {
    struct Case {
        const char* text;
        bool value;
        long offset;
    } cases[] = {
        {"on;x", true, 2}, {"1;x", true, 1}, {"off;", false, 3}, {"0;", false, 1}, {"ON;", false, 2},
        {";", false, 0},   {"on ;", false, 3}, {"11;", false, 2}, {"on", true, -1}, {"1", true, -1},
        {"", false, -1},
    };
    for (const Case& c : cases) {
        TailBuffer b(c.text);
        const char* cursor = b.begin();
        EXPECT_EQ(AsciiReader_cls::ParseBoolField(cursor, ';', b.end()), c.value) << c.text;
        EXPECT_EQ(cursor, c.offset < 0 ? b.end() : b.begin() + c.offset) << c.text;
    }

    // FieldHasChar looks for the character from the given start up to the delimiter, or the end of
    // the buffer.
    TailBuffer face("1//4 2//5 3//6");
    EXPECT_TRUE(AsciiReader_cls::FieldHasChar(face.begin(), ' ', '/', face.end()));
    EXPECT_FALSE(AsciiReader_cls::FieldHasChar(face.begin(), ' ', '7', face.end()));
    EXPECT_FALSE(AsciiReader_cls::FieldHasChar(face.begin() + 4, ' ', '/', face.end()));  // on ' '
    // With no '\n' in the text, the search runs to the end and finds the last '6'.
    EXPECT_TRUE(AsciiReader_cls::FieldHasChar(face.begin() + 10, '\n', '6', face.end()));
    EXPECT_FALSE(AsciiReader_cls::FieldHasChar(face.begin() + 10, '\n', '9', face.end()));
}

// SkipToDelimiter leaves the cursor on the delimiter and returns true. When it reaches the end
// without one, it sets the cursor to nullptr and returns false.
TEST(AsciiReader, SkipToDelimiterStopsAtEnd) {
    TailBuffer b("ab\ncd");
    const char* cursor = b.begin();
    ASSERT_TRUE(AsciiReader_cls::SkipToDelimiter(cursor, '\n', b.end()));
    EXPECT_EQ(cursor, b.begin() + 2);
    ASSERT_TRUE(AsciiReader_cls::SkipToDelimiter(cursor, '\n', b.end()));  // stays on it
    EXPECT_EQ(cursor, b.begin() + 2);
    // Steps past the line feed, so the next search runs over "cd", which has none.
    ++cursor;
    EXPECT_FALSE(AsciiReader_cls::SkipToDelimiter(cursor, '\n', b.end()));
    EXPECT_EQ(cursor, nullptr);
    // a null cursor stays null and reads nothing
    EXPECT_FALSE(AsciiReader_cls::SkipToDelimiter(cursor, '\n', b.end()));
    // Both field readers return 0 for a null cursor and leave it null.
    EXPECT_EQ(AsciiReader_cls::ParseFloatField(cursor, ' ', b.end()), 0.0f);
    EXPECT_EQ(AsciiReader_cls::ParseIntField(cursor, ' ', b.end()), 0);
    EXPECT_EQ(cursor, nullptr);

    // A cursor already at the end finds nothing and becomes null as well.
    const char* atEnd = b.end();
    EXPECT_FALSE(AsciiReader_cls::SkipToDelimiter(atEnd, '\n', b.end()));
    EXPECT_EQ(atEnd, nullptr);
}

TEST(AsciiReader, LastLineWithoutNewlineIsReadToItsEndOnly) {
    // the walk of a vertex list: "v x y z" lines, the last one without a line feed
    const std::string text = "v 1 -2.5 3\nv 4.25 5 -6\nv 7 8.5 900000000000";
    TailBuffer b(text);
    std::vector<float> values;
    const char* p = b.begin();
    while (p && p < b.end()) {
        if (*p == 'v' && p + 1 < b.end() && p[1] == ' ') {
            p += 2;
            values.push_back(AsciiReader_cls::ParseFloatField(p, ' ', b.end()));
            // Steps over the space the previous field stopped on, so the next number starts at the
            // cursor.
            ++p;
            values.push_back(AsciiReader_cls::ParseFloatField(p, ' ', b.end()));
            ++p;
            values.push_back(AsciiReader_cls::ParseFloatField(p, '\n', b.end()));
            // The last line has no line feed, so the third field leaves p at end(). Breaking here
            // keeps the ++p below from moving it past end(), which the check after the loop relies
            // on.
            if (p == b.end()) break;
        }
        ++p;
    }
    // "900000000000" must come back exactly as 9e11f; the fast path is not checked for one-ulp
    // slack here.
    EXPECT_EQ(values, (std::vector<float>{1, -2.5f, 3, 4.25f, 5, -6, 7, 8.5f, 9e11f}));
    EXPECT_EQ(p, b.end());

    // every field kind at the very end of the buffer
    struct Tail {
        const char* text;
    } tails[] = {{"12345"}, {"-"}, {"  "}, {"+"}, {"7."}, {""}};
    // For each text, the float and bool readers must reach the end exactly. The int reader stops
    // at the end too, except for "  ", where the cursor starts on its ' ' delimiter and stays at
    // 0.
    for (const Tail& t : tails) {
        TailBuffer tb(t.text);
        const char* c = tb.begin();
        AsciiReader_cls::ParseFloatField(c, '\n', tb.end());
        EXPECT_EQ(c, tb.end()) << t.text;
        c = tb.begin();
        AsciiReader_cls::ParseIntField(c, ' ', tb.end());
        EXPECT_EQ(c, tb.begin() + (t.text[0] == ' ' ? 0 : std::strlen(t.text))) << t.text;
        c = tb.begin();
        AsciiReader_cls::ParseBoolField(c, '\n', tb.end());
        EXPECT_EQ(c, tb.end());
        EXPECT_FALSE(AsciiReader_cls::FieldHasChar(tb.begin(), '\n', '!', tb.end()));
        EXPECT_EQ(AsciiReader_cls::ParseFloatFast(tb.end(), tb.end()), 0.0f);
    }
}

// ParseFloatExact accepts a whole field, optionally surrounded by blanks, tabs and line ends, with
// exponents and correct rounding. It refuses trailing text, nan, inf and values beyond the float
// range. On refusal it writes 0, which the 99 starting value makes visible.
TEST(AsciiReader, ExactFieldsReadExponentsAndRefuseTheRest) {
    struct Case {
        const char* text;
        bool ok;
        float value;  // 0 when refused
    } cases[] = {
        {"1.5", true, 1.5f},
        {" \t-2.25\r\n", true, -2.25f},  // blanks, tabs and line ends around the number
        {"+3", true, 3.0f},
        {".25", true, 0.25f},
        {"7.", true, 7.0f},
        {"1e5", true, 1e5f},
        {"2.5E-3", true, 2.5e-3f},
        {"-1e+2", true, -100.0f},
        {"0.1", true, 0.1f},  // correctly rounded
        {"3.4028235e38", true, 3.4028235e38f},
        {"", false, 0},
        {"   ", false, 0},
        {"abc", false, 0},
        {"1.5x", false, 0},  // trailing text refuses the field
        {"1 2", false, 0},
        {"1e", false, 0},
        {"--1", false, 0},
        {"nan", false, 0},
        {"inf", false, 0},
        {"-inf", false, 0},
        {"1e999", false, 0},  // beyond the float range
        {"12,5", false, 0},
    };
    for (const Case& c : cases) {
        TailBuffer b(c.text);
        float v = 99.0f;
        EXPECT_EQ(AsciiReader_cls::ParseFloatExact(b.begin(), b.end(), v), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(v, c.value) << '"' << c.text << '"';
    }
    float v = 99.0f;
    // A null range is refused and still writes 0.
    EXPECT_FALSE(AsciiReader_cls::ParseFloatExact(nullptr, nullptr, v));
    EXPECT_EQ(v, 0.0f);
}

// ParseIntExact reads a whole 64-bit integer field. Out-of-range text is refused with 0 rather
// than clamped, as are points, exponents and a second number.
TEST(AsciiReader, ExactIntegerFields) {
    struct Case {
        const char* text;
        bool ok;
        long long value;
    } cases[] = {
        {"42", true, 42},
        {" -7 ", true, -7},
        {"+12\n", true, 12},
        {"9223372036854775807", true, LLONG_MAX},
        {"9223372036854775808", false, 0},  // beyond 64 bits: refused, not clamped
        {"1.0", false, 0},
        {"1e3", false, 0},
        {"", false, 0},
        {"x", false, 0},
        {"3 4", false, 0},
    };
    for (const Case& c : cases) {
        TailBuffer b(c.text);
        long long v = 99;
        EXPECT_EQ(AsciiReader_cls::ParseIntExact(b.begin(), b.end(), v), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(v, c.value) << '"' << c.text << '"';
    }
}

// FindChar searches the half-open range [begin, end) and returns nullptr when the character is not
// found, the range is empty or begin is null.
TEST(AsciiReader, FindCharStaysInsideItsRange) {
    TailBuffer b("a<b>c");
    EXPECT_EQ(AsciiReader_cls::FindChar(b.begin(), b.end(), '<'), b.begin() + 1);
    EXPECT_EQ(AsciiReader_cls::FindChar(b.begin() + 2, b.end(), '<'), nullptr);
    // The '>' sits at index 3, the first byte outside this range.
    EXPECT_EQ(AsciiReader_cls::FindChar(b.begin(), b.begin() + 3, '>'), nullptr);  // just past the range
    EXPECT_EQ(AsciiReader_cls::FindChar(b.end(), b.end(), 'c'), nullptr);
    EXPECT_EQ(AsciiReader_cls::FindChar(nullptr, b.end(), 'c'), nullptr);
}

TEST(AsciiReader, ScansReadLikeScanf) {
    // Fields scanned one after another by a pattern ('i' an int, 'f' a float), as scanf's
    // "%d" and "%f" read them: each scan takes the longest number at the cursor and leaves
    // the cursor after it; the first scan that finds no number moves nothing and ends the
    // line's reading.
    struct Case {
        const char* text;
        const char* pattern;
        std::vector<double> read;  // the values of the scans before the first failure
        long rest;                 // where the cursor ends
    } cases[] = {
        {"4 5 3 0.25", "iiif", {4, 5, 3, 0.25}, 10},
        {"\t7 \t 8 ", "iii", {7, 8}, 6},
        {"+4 -5", "ii", {4, -5}, 5},
        {"4 5x 3", "iii", {4, 5}, 3},
        {"1.5 2", "ifi", {1, 0.5, 2}, 5},  // "%d" stops at the point, "%f" takes ".5"
        {"1 2 3 2.5e-1", "iiif", {1, 2, 3, 0.25}, 12},
        {"9 99999999999", "ii", {9, INT_MAX}, 13},  // clamped to the int range
        {"1 1e999", "if", {1, 3.4028235e38f}, 7},  // clamped to the float range
        {"first 2", "ii", {}, 0},
        {"", "f", {}, 0},
    };
    // The -77 sentinels show that a failed scan writes nothing and leaves the cursor where it was.
    // Trace for "1.5 2" with "ifi": ScanInt reads 1 and stops on '.', ScanFloat takes ".5",
    // ScanInt skips the blank, reads 2 and leaves the cursor at 5.
    for (const Case& c : cases) {
        TailBuffer b(c.text);
        const char* at = b.begin();
        std::vector<double> read;
        for (const char* k = c.pattern; *k; ++k) {
            const char* before = at;
            int i = -77;
            float f = -77.0f;
            const bool ok = *k == 'i' ? AsciiReader_cls::ScanInt(at, b.end(), i)
                                      : AsciiReader_cls::ScanFloat(at, b.end(), f);
            if (!ok) {
                EXPECT_EQ(at, before) << '"' << c.text << '"';
                EXPECT_EQ(*k == 'i' ? double(i) : double(f), -77.0) << '"' << c.text << '"';
                break;
            }
            read.push_back(*k == 'i' ? double(i) : double(f));
        }
        EXPECT_EQ(read, c.read) << '"' << c.text << '"';
        EXPECT_EQ(at, b.begin() + c.rest) << '"' << c.text << '"';
    }
}

// The checked readers (meshes read whole fields, the stick reader scans) follow the program's
// one rule for numbers in text.
TEST(AsciiReader, CheckedReadersFollowTheOneRuleForNumbersInText) {
    // Each shared case states whether the whole text is one number (field) and whether a number
    // starts it (prefix), with the value for each and how many characters the scan uses. An exact
    // read that is refused writes 0, while a failed scan leaves the -99 untouched and consumes
    // nothing.
    for (const testsupport::NumberTextCase& c : testsupport::FloatTextCases()) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        const std::string text = c.text;
        float v = -99;
        EXPECT_EQ(AsciiReader_cls::ParseFloatExact(text.data(), text.data() + text.size(), v), c.field);
        EXPECT_EQ(v, c.field ? static_cast<float>(c.value) : 0.0f);
        const char* at = text.data();
        v = -99;
        EXPECT_EQ(AsciiReader_cls::ScanFloat(at, text.data() + text.size(), v), c.prefix);
        EXPECT_EQ(v, c.prefix ? static_cast<float>(c.prefixValue) : -99.0f);
        EXPECT_EQ(static_cast<size_t>(at - text.data()), c.prefix ? c.used : 0);
    }
    // The integer cases follow the same rule. The exact reader works on 64 bits, and the scanner
    // returns an int.
    for (const testsupport::NumberTextCase& c : testsupport::IntegerTextCases()) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        const std::string text = c.text;
        long long v = -99;
        EXPECT_EQ(AsciiReader_cls::ParseIntExact(text.data(), text.data() + text.size(), v), c.field);
        EXPECT_EQ(v, c.field ? static_cast<long long>(c.value) : 0);
        const char* at = text.data();
        int i = -99;
        EXPECT_EQ(AsciiReader_cls::ScanInt(at, text.data() + text.size(), i), c.prefix);
        EXPECT_EQ(i, c.prefix ? static_cast<int>(c.prefixValue) : -99);
        EXPECT_EQ(static_cast<size_t>(at - text.data()), c.prefix ? c.used : 0);
    }
}
