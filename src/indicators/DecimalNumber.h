#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace indicators {

// A number as the user types one, read the same way wherever a typed text is read as a number (the filter's
// bounds and issue range, FunAdd14's items, the prize check's issue): spaces and tabs at its ends removed,
// then an optional sign and ASCII digits with an optional fraction after a decimal point ("12", "-3",
// "+4.5", ".5"), nothing else: no "5.", no exponent, no other blank, no other digit. Held exactly, with no
// limit on its size, so it compares and rounds without the errors of a double.
class DecimalNumber {
public:
    static std::optional<DecimalNumber> read(std::u16string_view text);

    // The nearest whole number, a half to the even one, limited to the range of std::int64_t.
    std::int64_t nearestWhole() const;

    // Whether this number is exactly 1 more than lower.
    bool isOneAbove(const DecimalNumber& lower) const;

private:
    DecimalNumber(bool negative, std::string digits, std::size_t scale);

    bool negative_;       // never set for zero
    std::string digits_;  // the value times 10^scale_, ASCII digits without leading zeros; empty for zero
    std::size_t scale_;   // fraction digits held, without trailing zeros
};

// The text read as a number and rounded to the nearest whole number, a half to the even one; nothing when
// the text is no number.
std::optional<std::int64_t> readWholeNumber(std::u16string_view text);

}  // namespace indicators
