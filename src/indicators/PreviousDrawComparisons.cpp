// Positions of a digit string that stand in a fixed relation to some digit of the previous draw.

#include "DigitText.h"
#include "Indicators.h"

using indicators::digitOrZero;

namespace {

// Bit v is set when some character of the draw has the digit value v (no digit value counting as 0).
// Bits -1 and 10 stay clear, so neighbours of 0 and 9 need no special case.
class DigitsPresent {
public:
    explicit DigitsPresent(Str draw) {
        for (const char16_t c : draw) bits_ |= 1u << (digitOrZero(c) + 1);
    }
    bool has(int v) const { return (bits_ >> (v + 1)) & 1u; }

private:
    unsigned bits_ = 0;
};

template <typename Related>
int countRelated(Str str, Str str2, Related related) {
    const DigitsPresent previous(str2);
    int c = 0;
    for (const char16_t ch : str) {
        if (related(previous, digitOrZero(ch))) ++c;
    }
    return c;
}

}  // namespace

IndicatorValue FunNum1(Str str, Str str2) {
    if (str.empty()) return {};
    const int c = countRelated(str, str2, [](const DigitsPresent& p, int a) { return p.has(a); });
    const int n = static_cast<int>(str2.size()) - c;
    return IndicatorValue::number(n < 0 ? 0 : n);
}

IndicatorValue FunNum2(Str str, Str str2) {
    if (str.empty()) return {};
    const int c = countRelated(
        str, str2, [](const DigitsPresent& p, int a) { return p.has(a - 1) || p.has(a) || p.has(a + 1); });
    return IndicatorValue::number(static_cast<int>(str.size()) - c);
}

IndicatorValue FunNum3(Str str, Str str2) {
    if (str.empty()) return {};
    return IndicatorValue::number(
        countRelated(str, str2, [](const DigitsPresent& p, int a) { return p.has(a + 1); }));
}

IndicatorValue FunNum4(Str str, Str str2) {
    if (str.empty()) return {};
    return IndicatorValue::number(
        countRelated(str, str2, [](const DigitsPresent& p, int a) { return p.has(a - 1); }));
}

IndicatorValue FunNum5(Str str, Str str2) {
    if (str.empty()) return {};
    return IndicatorValue::number(
        countRelated(str, str2, [](const DigitsPresent& p, int a) { return p.has(a - 1) || p.has(a + 1); }));
}
