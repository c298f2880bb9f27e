// Longest runs of adjacent positions and the span of a digit string.

#include <algorithm>

#include "DigitText.h"
#include "Indicators.h"

using indicators::digitOf;
using indicators::digitOrZero;

namespace {

// current counts the marked characters in a row and falls to 0 at an unmarked one, while longest
// keeps the largest count seen; for FunNum19, "1352" gives 3. A character without a digit value is
// tested as 0.
template <typename Test>
IndicatorValue longestRun(Str str, Test marked) {
    if (str.empty()) return {};
    int longest = 0;
    int current = 0;
    for (const char16_t c : str) {
        current = marked(digitOrZero(c)) ? current + 1 : 0;
        longest = std::max(longest, current);
    }
    return IndicatorValue::number(longest);
}

}  // namespace

IndicatorValue FunNum17(Str str) {
    return longestRun(str, [](int v) { return v >= BigDigitThreshold; });
}
IndicatorValue FunNum18(Str str) {
    return longestRun(str, [](int v) { return v < BigDigitThreshold; });
}
IndicatorValue FunNum19(Str str) {
    return longestRun(str, [](int v) { return v % 2 == 1; });
}
IndicatorValue FunNum20(Str str) {
    return longestRun(str, [](int v) { return v % 2 == 0; });
}
IndicatorValue FunNum21(Str str) {
    return longestRun(str, [](int v) { return indicators::isPrimeDigit(v); });
}

IndicatorValue FunNum22(Str str) {
    if (str.empty()) return {};
    // Only a digit character forms a stretch; any other character ends one.
    int longest = 0;
    int current = 0;
    char16_t previous = 0;
    for (const char16_t c : str) {
        if (digitOf(c) < 0) {
            current = 0;
        } else {
            // A digit equal to the character before it extends the stretch, and any other digit
            // starts a new one: "a55a5" gives 2.
            current = (current > 0 && c == previous) ? current + 1 : 1;
        }
        previous = c;
        longest = std::max(longest, current);
    }
    return IndicatorValue::number(longest);
}

IndicatorValue FunNumdx(Str str) {
    // An empty str gives 0 here, not a default value.
    if (str.empty()) return IndicatorValue::number(0);
    // Characters compare by their code; only the two extremes need a digit value.
    char16_t largest = str.front();
    char16_t smallest = str.front();
    for (const char16_t c : str.substr(1)) {
        if (c > largest) largest = c;
        if (c < smallest) smallest = c;
    }
    // A non-digit can be an extreme: in "3a7", 'a' has the largest code, so the result is a
    // default value even though 3 and 7 are digits.
    const int high = digitOf(largest);
    const int low = digitOf(smallest);
    if (high < 0 || low < 0) return {};
    return IndicatorValue::number(high - low);
}
