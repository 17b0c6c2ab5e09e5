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

// The length of the number text at the start of `t` (ReadNumber's rule), 0 when none.
size_t NumberTextLength(std::string_view t, bool fraction, bool minus) {
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || (minus && t[i] == '-'))) ++i;
    size_t digits = 0;
    while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
    if (fraction && i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (fraction && i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        size_t j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
        const size_t firstDigit = j;
        while (j < t.size() && IsDigit(t[j])) ++j;
        if (j > firstDigit) i = j;  // "1e" is the number 1 and an "e"
    }
    return i;
}

}  // namespace

template <typename T>
size_t ReadNumber(std::string_view text, T& out, bool* inRange) {
    constexpr bool kFloating = std::is_floating_point_v<T>;
    const size_t length = NumberTextLength(text, kFloating, std::is_signed_v<T>);
    if (length == 0) return 0;
    // from_chars takes the rest of the rule as it stands, but no '+'.
    const char* first = text.data() + (text[0] == '+' ? 1 : 0);
    const char* last = text.data() + length;
    T value{};
    std::from_chars_result res{};
    if constexpr (kFloating)
        res = std::from_chars(first, last, value, std::chars_format::general);
    else
        res = std::from_chars(first, last, value, 10);
    if (res.ptr != last || res.ec == std::errc::invalid_argument) return 0;  // not reached
    const bool within = res.ec == std::errc();
    if (!within) {
        const bool negative = *first == '-';
        if constexpr (kFloating) {
            // tell overflow from underflow by the exponent's sign
            const std::string_view num(first, static_cast<size_t>(last - first));
            const size_t e = num.find_first_of("eE");
            const bool tiny = e != std::string_view::npos && e + 1 < num.size() && num[e + 1] == '-';
            value = tiny ? T(0) : std::numeric_limits<T>::max();
            if (negative) value = -value;
        } else {
            value = negative ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
        }
    }
    out = value;
    if (inRange) *inRange = within;
    return length;
}

template <typename T>
bool ParseNumberField(std::string_view field, T& out) {
    out = 0;
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!field.empty() && blank(field.front())) field.remove_prefix(1);
    while (!field.empty() && blank(field.back())) field.remove_suffix(1);
    T value{};
    bool within = false;
    if (field.empty() || ReadNumber(field, value, &within) != field.size() || !within) return false;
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

bool ParseRuntimeReal(std::string_view text, double& out, size_t* used) {
    const size_t blanks = SkipBlanks(text);
    const size_t length = ReadRuntimeNumber(text.substr(blanks), out);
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
