// Allocation-free field parsers for number text in memory (mesh and stick files): each
// reads the field at a cursor and moves the cursor on to a delimiter, never past `end`;
// checked readers tell a field that is not a number from one that is.
#pragma once

/// Field parsers over a narrow text buffer [cursor, end). No state; any thread. Base of
/// the classes that read mesh text.
///
/// Number syntax: blanks (' ' only), an optional sign, decimal digits, an optional point
/// and fraction digits; no exponent ("1e5" reads as 1). Reading stops at the first other
/// character or at `end`. Any number of digits is read without overflow: floats are
/// rounded from all significant digits (within one unit in the last place of the exact
/// value); integers beyond the int range are clamped to it.
///
/// Moving a cursor "to the delimiter" means to the first delimiter at or after the
/// position where the field began (a cursor already on the delimiter stays). When the
/// buffer ends first, the cursor is set to `end`: the field was the last one. A null
/// cursor (left by SkipToDelimiter) reads as 0 or false and stays null.
class AsciiReader_cls {
public:
    /// The number at `text`; nothing is moved. 0 when no digits stand there; values past
    /// the float range are clamped to ±FLT_MAX.
    static float ParseFloatFast(const char* text, const char* end);
    /// ParseFloatFast at the cursor, then the cursor moves to the delimiter (or `end`).
    static float ParseFloatField(const char*& cursor, char delimiter, const char* end);
    /// An integer (blanks, sign, digits) at the cursor, clamped to the int range; then the
    /// cursor moves to the delimiter (or `end`).
    static int ParseIntField(const char*& cursor, char delimiter, const char* end);
    /// Moves the cursor to the delimiter (or `end`); true when the text passed over is
    /// exactly "on" or "1" ("off", "0", "ON" and an empty field are false).
    static bool ParseBoolField(const char*& cursor, char delimiter, const char* end);
    /// Moves the cursor to the delimiter and returns true; when `end` comes first the
    /// cursor becomes null and the result is false. A null cursor stays null (false).
    static bool SkipToDelimiter(const char*& cursor, char delimiter, const char* end);
    /// True when `c` occurs in [text, end) before the first delimiter. Moves nothing.
    static bool FieldHasChar(const char* text, char delimiter, char c, const char* end);

    // Checked readers: for text that must be refused when a field is not a number --------
    // Numbers here are read correctly rounded and with exponents ("1e5", "2.5E-3").

    /// First `c` in [p, end), or null (also for a null `p` or an empty range).
    static const char* FindChar(const char* p, const char* end, char c);
    /// The field [begin, end) as exactly one number, with blanks, tabs and line ends around
    /// it, under the program's one rule for numbers in text (platform::ParseNumberField): an
    /// optional '+' or '-', digits with an optional point and fraction digits, an optional
    /// exponent. False, with `out` 0, for anything else ("+-5", "nan", "inf", "0x1") and
    /// for a value beyond the float range ("1e999").
    static bool ParseFloatExact(const char* begin, const char* end, float& out);
    /// The same for an integer (an optional sign and digits); false beyond the 64-bit range.
    static bool ParseIntExact(const char* begin, const char* end, long long& out);
    /// As scanf's "%d" reads: blanks (also tabs and line ends), then the longest integer at
    /// the cursor, which moves past it. False, with the cursor and `out` unchanged, when no
    /// integer starts there. Values beyond the int range are clamped to it.
    static bool ScanInt(const char*& cursor, const char* end, int& out);
    /// As scanf's "%f" reads, the same way, but under the one rule for numbers in text
    /// (platform::ReadNumber: no "nan", "inf" or hexadecimal); beyond the float range
    /// ±FLT_MAX, below it 0.
    static bool ScanFloat(const char*& cursor, const char* end, float& out);
};
