// Pattern strings with one class character per digit, and counts over neighbouring positions or items.

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "DecimalNumber.h"
#include "DigitText.h"
#include "Indicators.h"

using indicators::DecimalNumber;
using indicators::digitOf;
using indicators::digitOrZero;

namespace {

// Each character becomes one mark chosen from its digit value, with a character that has none
// counting as 0, so the pattern is as long as str; for FunNum6, "3a8" reads as 3, 0, 8 and gives
// "100".
template <typename Mark>
IndicatorValue patternOf(Str str, Mark mark) {
    // An empty str gives a default IndicatorValue rather than an empty pattern.
    if (str.empty()) return {};
    std::u16string pattern(str.size(), u'0');
    for (std::size_t i = 0; i < str.size(); ++i) pattern[i] = mark(digitOrZero(str[i]));
    return IndicatorValue::text(std::move(pattern));
}

}  // namespace

IndicatorValue FunNum6(Str str) {
    return patternOf(str, [](int v) { return v % 2 == 1 ? u'1' : u'0'; });
}

IndicatorValue FunNum26(Str str) {
    return patternOf(str, [](int v) { return v >= BigDigitThreshold ? u'1' : u'0'; });
}

IndicatorValue FunNumCold(Str str) {
    // A character without a digit value adds nothing, so the pattern may be shorter than str.
    std::u16string pattern;
    pattern.reserve(str.size());
    for (const char16_t c : str) {
        const int v = digitOf(c);
        // Each digit is replaced by its remainder mod 3: "7x5" gives "12".
        if (v >= 0) pattern += static_cast<char16_t>(u'0' + v % 3);
    }
    if (pattern.empty()) return {};
    return IndicatorValue::text(std::move(pattern));
}

// Counts adjacent pairs whose digits differ by exactly one, and a pair holding a non-digit never
// counts: "2343" gives 3, and fewer than two characters give 0.
IndicatorValue FunAdd13(Str str) {
    int count = 0;
    for (std::size_t i = 1; i < str.size(); ++i) {
        const int a = digitOf(str[i - 1]);
        const int b = digitOf(str[i]);
        if (a >= 0 && b >= 0 && std::abs(a - b) == 1) ++count;
    }
    return IndicatorValue::number(count);
}

IndicatorValue FunAdd14(Str str) {
    if (str.empty()) return {};
    int count = 0;
    std::optional<DecimalNumber> previous;  // the item before, when it reads as a number
    while (true) {
        const std::size_t comma = str.find(u',');
        std::optional<DecimalNumber> item = DecimalNumber::read(str.substr(0, comma));
        // An item counts when it is one above the item just before it; an item that does not read
        // clears previous, so in "5,6,x,8" only 6 counts.
        if (item && previous && item->isOneAbove(*previous)) ++count;
        if (comma == Str::npos) break;
        previous = std::move(item);
        str.remove_prefix(comma + 1);
    }
    return IndicatorValue::number(count);
}

IndicatorValue FunChoice(Str str, const std::vector<std::u16string>& arr) {
    for (const std::u16string& element : arr) {
        if (element == str) return IndicatorValue::number(1);
    }
    return IndicatorValue::number(0);
}

IndicatorValue FunAdd17(Str str, Str str2) {
    // The characters are compared as they are, and only up to the shorter length: "123" against
    // "1x3x" gives 2.
    if (str.empty()) return {};
    int count = 0;
    const std::size_t common = std::min(str.size(), str2.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (str[i] == str2[i]) ++count;
    }
    return IndicatorValue::number(count);
}
