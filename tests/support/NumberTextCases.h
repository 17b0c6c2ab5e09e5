// The cases of the program's one rule for numbers in text, shared by the tests of each
// reader that follows it (settings and project numbers, meshes, sticks, lens meshes).
#pragma once

#include <cstddef>
#include <vector>

namespace testsupport {

struct NumberTextCase {
    const char* text;
    bool field;          ///< the text is one number with only blanks around it
    double value;        ///< its value, when `field`
    bool prefix;         ///< a number starts the text (after blanks): a prefix reader takes it
    double prefixValue;  ///< that number's value
    size_t used;         ///< the characters a prefix reader consumes, blanks included
};

/// Floating-point text; every value is exact in a float.
inline std::vector<NumberTextCase> FloatTextCases() {
    return {
        {"+1", true, 1, true, 1, 2},
        {"-5", true, -5, true, -5, 2},
        {"+-5", false, 0, false, 0, 0},
        {"-+5", false, 0, false, 0, 0},
        {"++5", false, 0, false, 0, 0},
        {"- 5", false, 0, false, 0, 0},
        {"nan", false, 0, false, 0, 0},
        {"NaN", false, 0, false, 0, 0},
        {"inf", false, 0, false, 0, 0},
        {"-inf", false, 0, false, 0, 0},
        {"infinity", false, 0, false, 0, 0},
        {"1e5", true, 1e5, true, 1e5, 3},
        {"2.5E-3", true, 0.0025f, true, 0.0025f, 6},
        {"+1.5e+2", true, 150, true, 150, 7},
        {"1e", false, 0, true, 1, 1},
        {"1e+", false, 0, true, 1, 1},
        {" 1", true, 1, true, 1, 2},
        {"1 ", true, 1, true, 1, 1},
        {"\t-2.5\r", true, -2.5, true, -2.5, 5},
        {"", false, 0, false, 0, 0},
        {" ", false, 0, false, 0, 0},
        {"-", false, 0, false, 0, 0},
        {"+", false, 0, false, 0, 0},
        {".", false, 0, false, 0, 0},
        {".5", true, 0.5, true, 0.5, 2},
        {"5.", true, 5, true, 5, 2},
        {"0x1", false, 0, true, 0, 1},
        {"0x1p3", false, 0, true, 0, 1},
        {"1,5", false, 0, true, 1, 1},
        {"1.5x", false, 0, true, 1.5, 3},
    };
}

/// Integer text.
inline std::vector<NumberTextCase> IntegerTextCases() {
    return {
        {"+7", true, 7, true, 7, 2},
        {"-7", true, -7, true, -7, 2},
        {"+-7", false, 0, false, 0, 0},
        {"--7", false, 0, false, 0, 0},
        {" 12 ", true, 12, true, 12, 3},
        {"7.0", false, 0, true, 7, 1},
        {"1e3", false, 0, true, 1, 1},
        {"0x10", false, 0, true, 0, 1},
        {"nan", false, 0, false, 0, 0},
        {"", false, 0, false, 0, 0},
        {"-", false, 0, false, 0, 0},
        {"+", false, 0, false, 0, 0},
    };
}

}  // namespace testsupport
