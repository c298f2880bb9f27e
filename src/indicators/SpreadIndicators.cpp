// How the digits of a string spread over its positions: repeats, gaps, break points, differences.

#include <array>
#include <bit>
#include <cstdlib>

#include "DigitText.h"
#include "Indicators.h"

using indicators::digitOf;
using indicators::digitOrZero;

namespace {

// The distinct differences |a - b| over all pairs of positions, as bits 0 to 9, from the digits present:
// 0 occurs when a digit stands at two positions, d > 0 when both v and v + d are present.
unsigned differenceSet(unsigned present, bool repeated) {
    unsigned set = repeated ? 1u : 0u;
    for (int d = 1; d <= 9; ++d) {
        if (present & (present >> d)) set |= 1u << d;
    }
    return set;
}

template <typename Digit>
unsigned differencesOf(Str str, Digit digit) {
    unsigned present = 0;
    bool repeated = false;
    for (const char16_t c : str) {
        const int v = digit(c);
        if (v < 0) continue;
        const unsigned bit = 1u << v;
        repeated = repeated || (present & bit);
        present |= bit;
    }
    return differenceSet(present, repeated);
}

}  // namespace

IndicatorValue FunV1(Str str) {
    std::array<int, 10> occurrences{};
    for (const char16_t c : str) {
        if (const int v = digitOf(c); v >= 0) ++occurrences[v];
    }
    int count = 0;
    for (const int m : occurrences) {
        if (m >= 2) ++count;
    }
    return IndicatorValue::number(count);
}

IndicatorValue FunV2(Str str) {
    if (str.empty()) return {};
    long long sum = 0;
    for (const char16_t c : str) sum += digitOrZero(c);
    return IndicatorValue::text(std::u16string(1, static_cast<char16_t>(u'0' + sum % 10)));
}

IndicatorValue FunV3(Str str) {
    if (str.empty()) return {};
    int total = 0;
    for (std::size_t i = 1; i < str.size(); ++i) {
        const int a = digitOf(str[i - 1]);
        const int b = digitOf(str[i]);
        if (a >= 0 && b >= 0) total += std::abs(a - b);
    }
    return IndicatorValue::number(total);
}

IndicatorValue FunV4(Str str) {
    if (str.empty()) return {};
    int count = 0;
    for (std::size_t i = 1; i < str.size(); ++i) {
        const int a = digitOf(str[i - 1]);
        const int b = digitOf(str[i]);
        // A pair that holds a character without a digit value is a break point, even two equal ones.
        if (a < 0 || b < 0 || a != b) ++count;
    }
    return IndicatorValue::number(count);
}

IndicatorValue FunV5(Str str) {
    if (str.empty()) return {};
    return IndicatorValue::number(std::popcount(differencesOf(str, digitOf)));
}

IndicatorValue FunAdd12(Str str) {
    if (str.empty()) return {};
    const int distinct = std::popcount(differencesOf(str, digitOrZero));
    return IndicatorValue::number(distinct - 1 - static_cast<int>(str.size()));
}
