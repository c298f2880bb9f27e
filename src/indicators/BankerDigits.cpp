// The banker-digit test.

#include "Indicators.h"

IndicatorValue FunDan(Str str, Str bankerDigits) {
    // Empty or more than seven banker characters gives 0.
    if (bankerDigits.empty() || bankerDigits.size() > 7) return IndicatorValue::number(0);
    for (const char16_t c : bankerDigits) {
        // Order and repeats are ignored: every banker character must simply occur in str.
        if (str.find(c) == Str::npos) return IndicatorValue::number(0);
    }
    return IndicatorValue::number(1);
}
