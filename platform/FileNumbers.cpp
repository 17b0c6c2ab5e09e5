#include "platform/FileNumbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

namespace platform {
namespace {

std::string Format(double v, std::chars_format fmt, int precision) {
    char buf[512];
    auto res = std::to_chars(buf, buf + sizeof buf, v, fmt, precision);
    if (res.ec != std::errc()) return "0";
    return std::string(buf, res.ptr);
}

size_t SkipBlanks(std::string_view t) {
    size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\r' || t[i] == '\n' ||
                            t[i] == '\v' || t[i] == '\f'))
        ++i;
    return i;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The nearest value of `T` to the number text [first, last) that lies beyond its range.
template <typename T>
[[gnu::noinline]] T NearestInRange(const char* first, const char* last) {
    const bool negative = *first == '-';
    if constexpr (std::is_floating_point_v<T>) {
        // tell overflow from underflow by the exponent's sign
        const std::string_view num(first, static_cast<size_t>(last - first));
        const size_t e = num.find_first_of("eE");
        const bool tiny = e != std::string_view::npos && e + 1 < num.size() && num[e + 1] == '-';
        const T value = tiny ? T(0) : std::numeric_limits<T>::max();
        return negative ? -value : value;
    } else {
        return negative ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
    }
}

// The number under ReadNumber's rule that starts at `text`, read into `value`: the end of
// its text, or null when none starts there. `within` tells whether it lay within the
// type's range. The mesh and stick readers call it once a field, so it is one pass:
// from_chars reads the rule as it stands once two things are settled here: it refuses the
// rule's leading '+', and it takes "inf", "nan" and "infinity", which the rule refuses.
// So after an optional sign a digit must follow (or, for a floating-point type, a '.');
// from_chars then stops where the rule's number ends ("1e" is the number 1 and an "e",
// "0x1" the number 0 and "x1").
template <typename T>
inline const char* ReadRuleNumber(const char* text, const char* end, T& value, bool& within) {
    constexpr bool kFloating = std::is_floating_point_v<T>;
    const bool sign = text < end && (*text == '+' || (std::is_signed_v<T> && *text == '-'));
    const char* const lead = text + sign;
    if (lead >= end || !(IsDigit(*lead) || (kFloating && *lead == '.'))) return nullptr;
    const char* const first = *text == '+' ? lead : text;
    std::from_chars_result res{};
    if constexpr (kFloating)
        res = std::from_chars(first, end, value, std::chars_format::general);
    else
        res = std::from_chars(first, end, value, 10);
    if (res.ec == std::errc::invalid_argument) return nullptr;  // a '.' with no digit around it
    within = res.ec == std::errc();
    if (!within) value = NearestInRange<T>(first, res.ptr);
    return res.ptr;
}

}  // namespace

template <typename T>
size_t ReadNumber(std::string_view text, T& out, bool* inRange) {
    T value{};
    bool within = false;
    const char* const last = ReadRuleNumber(text.data(), text.data() + text.size(), value, within);
    if (!last) return 0;
    out = value;
    if (inRange) *inRange = within;
    return static_cast<size_t>(last - text.data());
}

template <typename T>
bool ParseNumberField(std::string_view field, T& out) {
    out = 0;
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!field.empty() && blank(field.front())) field.remove_prefix(1);
    while (!field.empty() && blank(field.back())) field.remove_suffix(1);
    const char* const end = field.data() + field.size();
    T value{};
    bool within = false;
    if (field.empty() || ReadRuleNumber(field.data(), end, value, within) != end || !within) return false;
    out = value;
    return true;
}

namespace {

bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// `word` (lower case) at the start of `t`, in any case.
bool StartsWithWord(std::string_view t, std::string_view word) {
    if (t.size() < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if ((t[i] | 0x20) != word[i]) return false;
    return true;
}

// The length of the hexadecimal number after "0x" at the start of `t` (digits, an optional
// '.' and fraction, an optional 'p' exponent), 0 when no hex digit stands there.
size_t HexTextLength(std::string_view t) {
    size_t i = 0, digits = 0;
    while (i < t.size() && IsHexDigit(t[i])) ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && IsHexDigit(t[i])) ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (i < t.size() && (t[i] == 'p' || t[i] == 'P')) {
        size_t j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
        const size_t firstDigit = j;
        while (j < t.size() && IsDigit(t[j])) ++j;
        if (j > firstDigit) i = j;
    }
    return i;
}

}  // namespace

template <typename T>
size_t ReadRuntimeNumber(std::string_view text, T& out, bool* inRange) {
    const bool negative = !text.empty() && text[0] == '-';
    const size_t signLength = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    const std::string_view rest = text.substr(signLength);
    T value{};
    size_t length = 0;
    bool within = true;
    if (StartsWithWord(rest, "inf")) {
        value = std::numeric_limits<T>::infinity();
        length = StartsWithWord(rest, "infinity") ? 8 : 3;
    } else if (StartsWithWord(rest, "nan")) {
        value = std::numeric_limits<T>::quiet_NaN();
        length = 3;
        size_t j = 3;
        if (j < rest.size() && rest[j] == '(') {
            ++j;
            while (j < rest.size() && (IsDigit(rest[j]) || ((rest[j] | 0x20) >= 'a' && (rest[j] | 0x20) <= 'z') ||
                                       rest[j] == '_'))
                ++j;
            if (j < rest.size() && rest[j] == ')') length = j + 1;
        }
    } else if (rest.size() > 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X') &&
               HexTextLength(rest.substr(2)) > 0) {
        const size_t hex = HexTextLength(rest.substr(2));
        const char* first = rest.data() + 2;
        const std::from_chars_result res = std::from_chars(first, first + hex, value, std::chars_format::hex);
        if (res.ec == std::errc::invalid_argument) return 0;
        length = 2 + static_cast<size_t>(res.ptr - first);
        if (res.ec == std::errc::result_out_of_range) {
            within = false;
            const std::string_view num(first, hex);
            const size_t p = num.find_first_of("pP");
            const bool tiny = p != std::string_view::npos && p + 1 < num.size() && num[p + 1] == '-';
            value = tiny ? T(0) : std::numeric_limits<T>::max();
        }
    } else {
        length = ReadNumber(text, out, inRange);
        return length;
    }
    out = negative ? -value : value;
    if (inRange) *inRange = within;
    return signLength + length;
}

template size_t ReadRuntimeNumber<float>(std::string_view, float&, bool*);
template size_t ReadRuntimeNumber<double>(std::string_view, double&, bool*);

#define PT_NUMBER_TYPE(T)                                                   \
    template size_t ReadNumber<T>(std::string_view, T&, bool*);            \
    template bool ParseNumberField<T>(std::string_view, T&);
PT_NUMBER_TYPE(float)
PT_NUMBER_TYPE(double)
PT_NUMBER_TYPE(int)
PT_NUMBER_TYPE(long)
PT_NUMBER_TYPE(long long)
PT_NUMBER_TYPE(unsigned long)
PT_NUMBER_TYPE(unsigned long long)
#undef PT_NUMBER_TYPE

namespace {

template <typename T>
bool ParsePrefix(std::string_view text, T& out, size_t* used) {
    const size_t blanks = SkipBlanks(text);
    const size_t length = ReadNumber(text.substr(blanks), out);
    if (length == 0) return false;
    if (used) *used = blanks + length;
    return true;
}

}  // namespace

std::string FormatG(double v, int precision) {
    return Format(v, std::chars_format::general, precision <= 0 ? 1 : precision);
}
std::string FormatF(double v, int precision) { return Format(v, std::chars_format::fixed, precision); }
std::string FormatE(double v, int precision) {
    return Format(v, std::chars_format::scientific, precision);
}

std::string FormatFExact(double v, int precision) {
    std::string fixed = FormatF(v, precision);
    double back = 0;
    if (ParseDouble(fixed, back) && (back == v || (std::isnan(back) && std::isnan(v))) &&
        std::signbit(back) == std::signbit(v))
        return fixed;
    return FormatShortest(v);
}

std::string FormatShortest(double v) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

std::string FormatShortest(float v) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

std::string FormatInt(long long v) { return std::to_string(v); }
std::string FormatUInt(unsigned long long v) { return std::to_string(v); }

bool ParseDouble(std::string_view text, double& out, size_t* used) {
    return ParsePrefix(text, out, used);
}
bool ParseFloat(std::string_view text, float& out, size_t* used) {
    return ParsePrefix(text, out, used);
}
bool ParseInt64(std::string_view text, int64_t& out, size_t* used) {
    return ParsePrefix(text, out, used);
}
bool ParseUInt64(std::string_view text, uint64_t& out, size_t* used) {
    return ParsePrefix(text, out, used);
}
bool ParseInt(std::string_view text, int& out, size_t* used) {
    return ParsePrefix(text, out, used);
}

bool ParseRuntimeReal(std::string_view text, double& out, size_t* used, bool* inRange) {
    const size_t blanks = SkipBlanks(text);
    const size_t length = ReadRuntimeNumber(text.substr(blanks), out, inRange);
    if (length == 0) return false;
    if (used) *used = blanks + length;
    return true;
}
bool ParseRuntimeReal(std::string_view text, float& out, size_t* used) {
    const size_t blanks = SkipBlanks(text);
    const size_t length = ReadRuntimeNumber(text.substr(blanks), out);
    if (length == 0) return false;
    if (used) *used = blanks + length;
    return true;
}

double ToDouble(std::string_view text) {
    double v = 0;
    ParseDouble(text, v);
    return v;
}

int ToInt(std::string_view text) {
    int v = 0;
    ParseInt(text, v);
    return v;
}

}  // namespace platform
