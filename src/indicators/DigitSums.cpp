// Sums of the digit values, all of them or those of one class, and the average digit.

#include "DigitText.h"
#include "Indicators.h"

using indicators::digitOrZero;

namespace {

template <typename Test>
IndicatorValue sumDigits(Str str, Test added) {
    if (str.empty()) return {};
    int total = 0;
    for (const char16_t c : str) {
        const int v = digitOrZero(c);
        if (added(v)) total += v;
    }
    return IndicatorValue::number(total);
}

}  // namespace

IndicatorValue FunAdd3(Str str) {
    return sumDigits(str, [](int) { return true; });
}
IndicatorValue FunNum15(Str str) {
    return sumDigits(str, [](int v) { return v % 2 == 1; });
}
IndicatorValue FunNum16(Str str) {
    return sumDigits(str, [](int v) { return v % 2 == 0; });
}
IndicatorValue FunNum13(Str str) {
    return sumDigits(str, [](int v) { return v < BigDigitThreshold; });
}
IndicatorValue FunNum14(Str str) {
    return sumDigits(str, [](int v) { return v >= BigDigitThreshold; });
}

IndicatorValue FunAdd9(Str str) {
    if (str.empty()) return {};
    long long sum = 0;
    for (const char16_t c : str) sum += digitOrZero(c);
    const auto n = static_cast<long long>(str.size());
    // Exact rounding of sum / n in whole numbers; a half goes to the even neighbour.
    long long q = sum / n;
    const long long twiceRest = 2 * (sum % n);
    if (twiceRest > n || (twiceRest == n && q % 2 == 1)) ++q;
    return IndicatorValue::number(static_cast<int>(q));
}
