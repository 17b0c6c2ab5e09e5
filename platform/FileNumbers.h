// Numbers in files, independent of the user's locale: the same text as printf's
// "%g", "%.Nf" and "%d" under the "C" locale, and the matching readers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

/// As printf("%.*g", precision, v) in the "C" locale.
std::string FormatG(double v, int precision = 6);
/// As printf("%.*f", precision, v) in the "C" locale.
std::string FormatF(double v, int precision = 6);
/// As printf("%.*e", precision, v) in the "C" locale.
std::string FormatE(double v, int precision = 6);
/// FormatF(v, precision) when that text reads back (ParseDouble) to exactly `v`, else
/// the shortest text that does: a value written and read again is the same value, and
/// values that need no more decimals keep the plain fixed form.
std::string FormatFExact(double v, int precision);
/// Shortest text that reads back to exactly `v`.
std::string FormatShortest(double v);
std::string FormatShortest(float v);
std::string FormatInt(long long v);
std::string FormatUInt(unsigned long long v);

/// The one rule for a number in the program's text (integer settings, projects, meshes,
/// sticks, lens meshes; the floating-point settings follow ReadRuntimeNumber): an optional
/// '+' or '-', decimal digits with an optional '.' and fraction digits (at least one digit
/// in all) and, for a floating-point `T`, an optional exponent ('e' or 'E', an optional
/// sign, at least one digit). No blank, second sign, hexadecimal
/// form, "nan" or "inf"; an unsigned `T` takes no '-'. Reads the longest such number at
/// the very start of `text` into `out` and returns its length, or returns 0 (and leaves
/// `out` unchanged) when none starts there. A value beyond the type's range gives the
/// nearest the type holds (0 for one too small for a floating-point type) and sets
/// `*inRange` to false; else `*inRange` is true. For T in float, double, int, long,
/// long long, unsigned long, unsigned long long. Any thread.
template <typename T>
size_t ReadNumber(std::string_view text, T& out, bool* inRange = nullptr);

/// A floating-point number the way the C runtime's strtod (strtof for float) reads one in
/// the "C" locale, as the settings items read their number text: ReadNumber's decimal rule,
/// and besides it, each after an optional sign, a hexadecimal number ("0x" or "0X", hex
/// digits with an optional '.', an optional binary exponent 'p' or 'P' with decimal digits:
/// "0x10" is 16) and the words "inf", "infinity" and "nan" (any case; "nan" may be followed
/// by "(" letters, digits and '_' ")"), which give the infinity and NaN of that sign. "0x"
/// without a hex digit after it is the number 0 followed by an 'x'. Reads at the very start
/// of `text` and returns the length read, or 0 (`out` unchanged) when no number starts
/// there. A decimal or hexadecimal value beyond the range gives the nearest finite value (0
/// for one too small) and sets `*inRange` to false, as ReadNumber does; else it is true.
/// For T in float and double. Any thread.
template <typename T>
size_t ReadRuntimeNumber(std::string_view text, T& out, bool* inRange = nullptr);

/// `field` is one number under ReadNumber's rule with nothing but blanks (space, tab, CR,
/// LF) around it, and its value lies within the type's range (and is finite). False, with
/// `out` 0, for anything else. For the same types as ReadNumber. Any thread.
template <typename T>
bool ParseNumberField(std::string_view field, T& out);

/// Reads a number at the start of `text` the way atof/strtol read one, under ReadNumber's
/// rule: leading blanks are skipped, the longest valid prefix counts, trailing text is ignored.
/// Returns false (and leaves `out` unchanged) when no number starts there. Values past
/// the type's range are clamped to it. `used`, when given, receives the characters
/// consumed (including skipped blanks).
bool ParseDouble(std::string_view text, double& out, size_t* used = nullptr);
bool ParseFloat(std::string_view text, float& out, size_t* used = nullptr);
bool ParseInt64(std::string_view text, int64_t& out, size_t* used = nullptr);
bool ParseUInt64(std::string_view text, uint64_t& out, size_t* used = nullptr);
bool ParseInt(std::string_view text, int& out, size_t* used = nullptr);

/// ReadRuntimeNumber after leading blanks, the way strtod reads: false (and `out` unchanged)
/// when no number starts there; `used`, when given, receives the characters consumed
/// (including skipped blanks).
/// `inRange`, when given, is set as ReadRuntimeNumber sets it.
bool ParseRuntimeReal(std::string_view text, double& out, size_t* used = nullptr, bool* inRange = nullptr);
bool ParseRuntimeReal(std::string_view text, float& out, size_t* used = nullptr);

/// atof / atoi equivalents: 0 when no number starts the text.
double ToDouble(std::string_view text);
int ToInt(std::string_view text);

}  // namespace platform
