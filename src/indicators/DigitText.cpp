/*
 * Reads an optional sign and ASCII digits into an int, rejecting blanks, a missing digit and any
 * value outside the range of int.
 */
#include "DigitText.h"

#include <limits>

namespace indicators {

std::optional<int> parseWholeNumber(std::u16string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    // Accumulate as a negative number so that the lowest int still fits.
    constexpr long long lowest = std::numeric_limits<int>::min();
    long long value = 0;
    for (const char16_t c : text) {
        const int d = digitOf(c);
        if (d < 0) return std::nullopt;
        // "-2147483648" reaches exactly the lowest int and is kept. "2147483648" reaches the same
        // value but is rejected by the range check that follows, since its negation exceeds the
        // highest int.
        value = value * 10 - d;
        if (value < lowest) return std::nullopt;
    }
    if (!negative) {
        if (-value > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(-value);
    }
    return static_cast<int>(value);
}

}  // namespace indicators
