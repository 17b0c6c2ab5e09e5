// The numeric entries' reader: locale-independent, and what a typed text can give a value.
#pragma once

#include <string_view>

/// The leading decimal number of `text` ('.' decimals whatever the locale; leading blanks
/// skipped, trailing text ignored) at double precision; 0 when there is none.
double ParseEntryNumber(std::string_view text);

/// True when a float holds `v` (finite): narrowed, it stays finite. A double at or past the
/// float maximum plus half its last step rounds to infinity.
bool FloatHolds(double v);

/// What a real typed into an entry can give its value.
enum EntryNumberFit {
    ENTRY_NUMBER_FITS = 0,   ///< a finite number the value's type holds (one too small reads 0)
    ENTRY_NO_NUMBER = 1,     ///< no number starts the text: it reads as 0
    ENTRY_OUT_OF_RANGE = 2,  ///< beyond the type's range, or "nan" / "inf": nothing to store
};
/// Reads `text` as ParseEntryNumber does into `value` (0 without a number, the nearest
/// finite value beyond the range) and tells whether a float (`asFloat`) or a double can
/// hold what was typed. "nan", "inf" and "infinity" (any case, signed) never fit.
EntryNumberFit ReadEntryNumber(std::string_view text, bool asFloat, double& value);

/// What an entry's value needs besides a number its type holds (bits).
enum EntryNeeds : unsigned {
    ENTRY_NEEDS_NOTHING = 0,
    ENTRY_NEEDS_NUMBER = 1,    ///< text with no number is refused instead of read as 0
    ENTRY_NEEDS_POSITIVE = 2,  ///< a number at or below 0 is refused (a size, a length)
};
/// Whether typed text is taken, and why not.
enum EntryVerdict {
    ENTRY_TAKEN = 0,
    ENTRY_REFUSED_RANGE = 1,         ///< beyond what the type holds, "nan", "inf"
    ENTRY_REFUSED_NO_NUMBER = 2,     ///< no number, and the value needs one
    ENTRY_REFUSED_NOT_POSITIVE = 3,  ///< 0 or below (or no number), and the value must be above 0
};
/// The verdict on `text` typed for a float (`asFloat`) or double value with `needs`
/// (EntryNeeds bits). A number beyond the type's range is always refused.
EntryVerdict JudgeEntryReal(std::string_view text, bool asFloat, unsigned needs);
/// The verdict on `text` typed for an int value with `needs`: only what `needs` asks is
/// refused (an int entry clamps numbers to its range).
EntryVerdict JudgeEntryInt(std::string_view text, unsigned needs);
