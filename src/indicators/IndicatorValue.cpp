/*
 * Reduces any indicator value to an int for comparisons and sums.
 */
#include "IndicatorValue.h"

#include "DigitText.h"

int IndicatorValue::numberOrZero() const {
    if (isNumber()) return asNumber();
    if (isText()) return indicators::parseWholeNumber(asText()).value_or(0);
    return 0;
}
