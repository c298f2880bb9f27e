#pragma once

// Character helpers shared by the indicator functions. Only the ASCII digits have a digit value: a full-width
// digit or any other character has none.

#include <optional>
#include <string_view>

namespace indicators {

// 0 to 9 for "0" to "9", -1 for every other character.
constexpr int digitOf(char16_t c) {
    return c >= u'0' && c <= u'9' ? c - u'0' : -1;
}

// The digit value, with a character that has none counting as the digit 0.
constexpr int digitOrZero(char16_t c) {
    return c >= u'0' && c <= u'9' ? c - u'0' : 0;
}

// The digits counted as prime: 2, 3, 5 and 7.
constexpr bool isPrimeDigit(int digit) {
    return digit == 2 || digit == 3 || digit == 5 || digit == 7;
}

// The whole number a text spells: an optional sign and one or more ASCII digits, nothing else (no blanks,
// no point), within the range of int. Anything else is no whole number.
std::optional<int> parseWholeNumber(std::u16string_view text);

}  // namespace indicators
