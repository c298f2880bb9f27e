#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace indicators {

// A decimal number read from text as the filter reads a bound text: white space at its ends removed, an
// optional sign, digits with an optional decimal point ("12", "-1.5", "3.", ".5"), no exponent. Held
// exactly, with no limit on its size, so two numbers compare without rounding.
class DecimalNumber {
public:
    static std::optional<DecimalNumber> read(std::u16string_view text);

    // Whether this number is exactly 1 more than lower.
    bool isOneAbove(const DecimalNumber& lower) const;

private:
    DecimalNumber(bool negative, std::string digits, std::size_t scale);

    bool negative_;       // never set for zero
    std::string digits_;  // the value times 10^scale_, ASCII digits without leading zeros; empty for zero
    std::size_t scale_;   // fraction digits held, without trailing zeros
};

}  // namespace indicators
