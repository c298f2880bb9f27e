#include "DecimalNumber.h"

#include <algorithm>

namespace indicators {

namespace {

// The white space that the filter's bound texts lose at their ends.
bool isBlank(char16_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

std::u16string_view withoutEndBlanks(std::u16string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// The leading run of ASCII digits of text, as narrow characters.
std::string takeDigits(std::u16string_view& text) {
    std::string digits;
    while (!text.empty() && text.front() >= u'0' && text.front() <= u'9') {
        digits += static_cast<char>(text.front());
        text.remove_prefix(1);
    }
    return digits;
}

std::string withoutLeadingZeros(std::string digits) {
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    return digits;
}

// Magnitudes: ASCII digit strings without leading zeros.
int compareMagnitudes(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

std::string addMagnitudes(const std::string& a, const std::string& b) {
    std::string sum;
    int carry = 0;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()) || carry; ++i) {
        const int x = i < a.size() ? a[a.size() - 1 - i] - '0' : 0;
        const int y = i < b.size() ? b[b.size() - 1 - i] - '0' : 0;
        carry += x + y;
        sum += static_cast<char>('0' + carry % 10);
        carry /= 10;
    }
    std::reverse(sum.begin(), sum.end());
    return sum;
}

// a - b for a >= b.
std::string subtractMagnitudes(const std::string& a, const std::string& b) {
    std::string difference;
    int borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        int x = a[a.size() - 1 - i] - '0' - borrow;
        const int y = i < b.size() ? b[b.size() - 1 - i] - '0' : 0;
        borrow = x < y ? 1 : 0;
        x += borrow * 10;
        difference += static_cast<char>('0' + x - y);
    }
    std::reverse(difference.begin(), difference.end());
    return withoutLeadingZeros(difference);
}

std::string scaledUp(const std::string& digits, std::size_t zeros) {
    return digits.empty() ? digits : digits + std::string(zeros, '0');
}

}  // namespace

DecimalNumber::DecimalNumber(bool negative, std::string digits, std::size_t scale)
    : negative_(negative && !digits.empty()), digits_(std::move(digits)), scale_(scale) {}

std::optional<DecimalNumber> DecimalNumber::read(std::u16string_view text) {
    text = withoutEndBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text.remove_prefix(1);
    }
    const std::string whole = takeDigits(text);
    std::string fraction;
    if (!text.empty() && text.front() == u'.') {
        text.remove_prefix(1);
        fraction = takeDigits(text);
    }
    if (!text.empty() || (whole.empty() && fraction.empty())) return std::nullopt;
    fraction.erase(fraction.find_last_not_of('0') + 1);
    return DecimalNumber(negative, withoutLeadingZeros(whole + fraction), fraction.size());
}

bool DecimalNumber::isOneAbove(const DecimalNumber& lower) const {
    // Both numbers and 1 as whole numbers at one common scale: is this == lower + one?
    const std::size_t scale = std::max(scale_, lower.scale_);
    const std::string upper = scaledUp(digits_, scale - scale_);
    const std::string below = scaledUp(lower.digits_, scale - lower.scale_);
    const std::string one = scaledUp("1", scale);
    if (!lower.negative_) return !negative_ && upper == addMagnitudes(below, one);
    const int order = compareMagnitudes(below, one);
    if (order > 0) return negative_ && upper == subtractMagnitudes(below, one);
    if (order == 0) return upper.empty();
    return !negative_ && upper == subtractMagnitudes(one, below);
}

}  // namespace indicators
