// Text of the numeric entries.
#include "common/EntryNumber.h"

#include "platform/FileNumbers.h"

#include <cmath>
#include <limits>

double ParseEntryNumber(std::string_view text) {
    double v = 0;
    if (!platform::ParseDouble(text, v)) return 0;
    return v;
}

bool FloatHolds(double v) {
    static const double kFloatLimit =
        static_cast<double>(std::numeric_limits<float>::max()) + std::ldexp(1.0, 103);
    return std::fabs(v) < kFloatLimit;
}

EntryNumberFit ReadEntryNumber(std::string_view text, bool asFloat, double& value) {
    value = ParseEntryNumber(text);
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n' ||
                               text[i] == '\v' || text[i] == '\f'))
        ++i;
    const std::string_view rest = text.substr(i);
    // The words the runtime reads as infinities and NaN are numbers no value can hold.
    double word = 0;
    if (platform::ReadRuntimeNumber(rest, word) != 0 && !std::isfinite(word)) return ENTRY_OUT_OF_RANGE;
    double v = 0;
    bool inRange = true;
    if (platform::ReadNumber(rest, v, &inRange) == 0) return ENTRY_NO_NUMBER;
    // Out of range towards 0 reads as 0, which every value holds; beyond the largest
    // value nothing does.
    if (!inRange && v != 0) return ENTRY_OUT_OF_RANGE;
    if (asFloat && !FloatHolds(v)) return ENTRY_OUT_OF_RANGE;
    return ENTRY_NUMBER_FITS;
}

EntryVerdict JudgeEntryReal(std::string_view text, bool asFloat, unsigned needs) {
    double v = 0;
    const EntryNumberFit fit = ReadEntryNumber(text, asFloat, v);
    if (fit == ENTRY_OUT_OF_RANGE) return ENTRY_REFUSED_RANGE;
    // What is stored counts: a float turns 1e-50 into 0.
    const double stored = asFloat ? static_cast<double>(static_cast<float>(v)) : v;
    if ((needs & ENTRY_NEEDS_POSITIVE) && !(fit == ENTRY_NUMBER_FITS && stored > 0)) return ENTRY_REFUSED_NOT_POSITIVE;
    if ((needs & ENTRY_NEEDS_NUMBER) && fit == ENTRY_NO_NUMBER) return ENTRY_REFUSED_NO_NUMBER;
    return ENTRY_TAKEN;
}

EntryVerdict JudgeEntryInt(std::string_view text, unsigned needs) {
    int v = 0;
    const bool number = platform::ParseInt(text, v);
    if ((needs & ENTRY_NEEDS_POSITIVE) && !(number && v > 0)) return ENTRY_REFUSED_NOT_POSITIVE;
    if ((needs & ENTRY_NEEDS_NUMBER) && !number) return ENTRY_REFUSED_NO_NUMBER;
    return ENTRY_TAKEN;
}
