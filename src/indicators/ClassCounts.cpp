// Digit conversion, the prime test and the counts of digits in a class.

#include "DigitText.h"
#include "Indicators.h"

using indicators::digitOrZero;
using indicators::isPrimeDigit;

namespace {

constexpr bool isOdd(int v) {
    // digitOrZero yields only 0 to 9, so the negative remainders of % never arise here.
    return v % 2 == 1;
}
constexpr bool isBig(int v) {
    return v >= BigDigitThreshold;
}

template <typename Test>
IndicatorValue countDigits(Str str, Test inClass) {
    // An empty text gives the empty value, not 0; a character that is no digit counts as 0, so it
    // is both even and small.
    if (str.empty()) return {};
    int n = 0;
    for (const char16_t c : str) {
        if (inClass(digitOrZero(c))) ++n;
    }
    return IndicatorValue::number(n);
}

}  // namespace

IndicatorValue FunFour(Str str) {
    // A single digit such as "7" gives 7; a text with blanks, a point or other characters gives
    // empty.
    if (const auto n = indicators::parseWholeNumber(str)) return IndicatorValue::number(*n);
    return {};
}

IndicatorValue zhishu(const IndicatorValue& n) {
    // An empty value, or a text that is no number, counts as 0 and so gives 1.
    const int v = n.numberOrZero();
    if (v == 0 || v == 1) return IndicatorValue::number(1);
    // A divisor below v exists exactly when one exists up to its square root.
    for (int i = 2; i <= v / i; ++i) {
        if (v % i == 0) return IndicatorValue::number(1);
    }
    return {};
}

IndicatorValue FunAdd1a(Str str) {
    return countDigits(str, [](int v) { return isOdd(v); });
}
IndicatorValue FunAdd1b(Str str) {
    return countDigits(str, [](int v) { return !isOdd(v); });
}
IndicatorValue FunNum11(Str str) {
    return countDigits(str, [](int v) { return !isBig(v); });
}
IndicatorValue FunNum12(Str str) {
    return countDigits(str, [](int v) { return isBig(v); });
}
IndicatorValue FunAdd8(Str str) {
    return countDigits(str, [](int v) { return isPrimeDigit(v); });
}
IndicatorValue FunNum7(Str str) {
    return countDigits(str, [](int v) { return isBig(v) && isOdd(v); });
}
IndicatorValue FunNum8(Str str) {
    return countDigits(str, [](int v) { return !isBig(v) && isOdd(v); });
}
IndicatorValue FunNum9(Str str) {
    return countDigits(str, [](int v) { return isBig(v) && !isOdd(v); });
}
IndicatorValue FunNum10(Str str) {
    return countDigits(str, [](int v) { return !isBig(v) && !isOdd(v); });
}
