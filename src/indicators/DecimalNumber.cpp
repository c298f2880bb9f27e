/*
 * Reads typed decimal text into an exact sign, digit string and scale, then rounds it or tests
 * whether one number is exactly one above another. All arithmetic is done digit by digit on
 * strings, so no size overflows. read removes end blanks, takes the sign, the whole digits and the
 * fraction digits, and drops trailing fraction zeros and leading zeros. Every stored number is
 * therefore in one form, and equal values have equal digits. readWholeNumber chains read and
 * nearestWhole.
 */
#include "DecimalNumber.h"

#include <algorithm>
#include <limits>

namespace indicators {

namespace {

// Only what a keyboard types around a number: any other blank (U+00A0, U+3000) makes the text no number.
bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t';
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
    // For all zeros find_first_not_of gives npos; taking the min with the size erases everything,
    // so "000" becomes empty, the form of zero.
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
    // The loop goes on while a carry remains, so "95" plus "5" gives "100".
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
        // Example: "100" minus "1". The ones digit 0 borrows to give 9, the tens digit is then -1
        // and borrows to give 9, and the hundreds digit gives 0. The result "099" becomes "99".
        borrow = x < y ? 1 : 0;
        x += borrow * 10;
        difference += static_cast<char>('0' + x - y);
    }
    std::reverse(difference.begin(), difference.end());
    return withoutLeadingZeros(difference);
}

std::string scaledUp(const std::string& digits, std::size_t zeros) {
    // Zero stays empty, so scaling never creates leading zeros.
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
        if (fraction.empty()) return std::nullopt;  // "5." and "."
    }
    // Text left over (such as "1a" or "1.2.3") or no digits at all (such as "-" or "") means no
    // number.
    if (!text.empty() || (whole.empty() && fraction.empty())) return std::nullopt;
    // For an all-zero fraction, npos + 1 wraps to 0 and the whole fraction is erased. For example,
    // "3.00" gives digits "3" and scale 0, and "2.50" gives digits "25" and scale 1.
    fraction.erase(fraction.find_last_not_of('0') + 1);
    // "0.05" joins to "005", which is held as "5" with scale 2.
    return DecimalNumber(negative, withoutLeadingZeros(whole + fraction), fraction.size());
}

std::int64_t DecimalNumber::nearestWhole() const {
    // The whole part, and the fraction's digits with the zeros that follow the point.
    const std::size_t wholeDigits = digits_.size() > scale_ ? digits_.size() - scale_ : 0;
    // The fraction regains the zeros lost from the front; for 0.05, wholeDigits is 0 and the
    // fraction is "0" + "5" = "05", which does not round up.
    const std::string fraction =
        std::string(scale_ - (digits_.size() - wholeDigits), '0') + digits_.substr(wholeDigits);
    // Above one half, or exactly one half (a "5" alone: trailing zeros are never held) and an odd whole part.
    const bool odd = wholeDigits > 0 && (digits_[wholeDigits - 1] - '0') % 2 == 1;
    const bool up =
        !fraction.empty() && (fraction[0] > '5' || (fraction[0] == '5' && (fraction.size() > 1 || odd)));
    // The magnitude, saturated at 2^63, the largest any result needs.
    constexpr std::uint64_t limit = std::uint64_t{1} << 63;
    std::uint64_t magnitude = 0;
    for (std::size_t i = 0; i < wholeDigits && magnitude < limit; ++i) {
        const auto digit = static_cast<std::uint64_t>(digits_[i] - '0');
        // This test spots when magnitude * 10 + digit would pass 2^63 before computing it; once
        // saturated, the loop stops.
        magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
    }
    // A saturated value is not rounded further.
    if (up && magnitude < limit) ++magnitude;
    // -2^63 is representable, so a negative magnitude at the limit maps exactly to the lowest
    // int64; a positive one clamps to the highest.
    if (negative_)
        return magnitude >= limit ? std::numeric_limits<std::int64_t>::min()
                                  : -static_cast<std::int64_t>(magnitude);
    return magnitude >= limit ? std::numeric_limits<std::int64_t>::max()
                              : static_cast<std::int64_t>(magnitude);
}

bool DecimalNumber::isOneAbove(const DecimalNumber& lower) const {
    // Both numbers and 1 as whole numbers at one common scale: is this == lower + one?
    const std::size_t scale = std::max(scale_, lower.scale_);
    const std::string upper = scaledUp(digits_, scale - scale_);
    const std::string below = scaledUp(lower.digits_, scale - lower.scale_);
    const std::string one = scaledUp("1", scale);
    // Example: 2.5 against 1.5 at scale 1 gives "25" against "15" + "10", which is equal, so the
    // result is true.
    if (!lower.negative_) return !negative_ && upper == addMagnitudes(below, one);
    // With lower negative, this must be 1 − |lower|. If |lower| is above 1, the result is negative
    // with magnitude |lower| − 1. If it equals 1, the result is zero. If it is below 1, the result
    // is positive; for example, -0.5 requires 0.5.
    const int order = compareMagnitudes(below, one);
    if (order > 0) return negative_ && upper == subtractMagnitudes(below, one);
    if (order == 0) return upper.empty();
    return !negative_ && upper == subtractMagnitudes(one, below);
}

std::optional<std::int64_t> readWholeNumber(std::u16string_view text) {
    const auto number = DecimalNumber::read(text);
    if (!number) return std::nullopt;
    return number->nearestWhole();
}

}  // namespace indicators
