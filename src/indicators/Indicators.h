#pragma once

// The indicator library: small functions that describe a digit string. Texts are UTF-16 and a function looks
// at one code unit at a time: a character of the Basic Multilingual Plane is one unit, a character outside
// it would be two. The windows' typing boxes refuse characters outside that plane, so every character a
// user typed is one unit here. No function fails; see IndicatorValue for the result kinds.

#include <string>
#include <string_view>
#include <vector>

#include "IndicatorValue.h"
#include "PositionOmission.h"

using Str = std::u16string_view;

constexpr int BigDigitThreshold = 5;

// Digit value of a one-character text ("0" to "9"); empty for any other character and the empty text.
// A longer text that spells a whole number (sign and ASCII digits only) gives that number.
IndicatorValue FunFour(Str str);
// 1 when the whole number is not prime, empty when it is (empty counts as 0).
IndicatorValue zhishu(const IndicatorValue& n);

// Class counts.
IndicatorValue FunAdd1a(Str str);  // odd
IndicatorValue FunAdd1b(Str str);  // even
IndicatorValue FunNum11(Str str);  // small
IndicatorValue FunNum12(Str str);  // big
IndicatorValue FunAdd8(Str str);   // prime
IndicatorValue FunNum7(Str str);   // big odd
IndicatorValue FunNum8(Str str);   // small odd
IndicatorValue FunNum9(Str str);   // big even
IndicatorValue FunNum10(Str str);  // small even

// Digit sums.
IndicatorValue FunAdd3(Str str);   // digit sum
IndicatorValue FunNum15(Str str);  // odd digits' sum
IndicatorValue FunNum16(Str str);  // even digits' sum
IndicatorValue FunNum13(Str str);  // small digits' sum
IndicatorValue FunNum14(Str str);  // big digits' sum
IndicatorValue FunAdd9(Str str);   // average digit, halves to even

// Runs and span.
IndicatorValue FunNum17(Str str);  // longest run of big digits
IndicatorValue FunNum18(Str str);  // longest run of small digits
IndicatorValue FunNum19(Str str);  // longest run of odd digits
IndicatorValue FunNum20(Str str);  // longest run of even digits
IndicatorValue FunNum21(Str str);  // longest run of prime digits
IndicatorValue FunNum22(Str str);  // longest run of one repeated character
IndicatorValue FunNumdx(Str str);  // span

// Pattern strings and neighbour counts.
IndicatorValue FunNum6(Str str);     // odd/even pattern
IndicatorValue FunNum26(Str str);    // big/small pattern
IndicatorValue FunNumCold(Str str);  // remainders by 3
IndicatorValue FunAdd13(Str str);    // consecutive neighbours
IndicatorValue FunAdd14(Str str);    // ascending neighbours of a comma-separated list
IndicatorValue FunChoice(Str str, const std::vector<std::u16string>& arr);
IndicatorValue FunAdd17(Str str, Str str2);  // positions holding the same character

// Comparisons with the previous draw str2.
IndicatorValue FunNum1(Str str, Str str2);  // new digits
IndicatorValue FunNum2(Str str, Str str2);  // isolated digits
IndicatorValue FunNum3(Str str, Str str2);  // left-diagonal digits
IndicatorValue FunNum4(Str str, Str str2);  // right-diagonal digits
IndicatorValue FunNum5(Str str, Str str2);  // diagonal digits

// Spread indicators.
IndicatorValue FunV1(Str str);     // digits occurring more than once
IndicatorValue FunV2(Str str);     // last digit of the digit sum (text)
IndicatorValue FunV3(Str str);     // sum of neighbour gaps
IndicatorValue FunV4(Str str);     // break points
IndicatorValue FunV5(Str str);     // AC value
IndicatorValue FunAdd12(Str str);  // distinct pairwise differences less 1 less the length

// Position omission. The database readers (by type id) live in records; these take the drawn numbers.
PositionOmission FunyilouOf(const std::vector<std::u16string>& latestDrawsOldestFirst);
IndicatorValue FunYL(Str str, const PositionOmission& arr);
IndicatorValue FunNumCold2Of(Str str, const std::vector<std::u16string>& oldestDrawsOldestFirst);

// Banker-digit test.
IndicatorValue FunDan(Str str, Str bankerDigits);
