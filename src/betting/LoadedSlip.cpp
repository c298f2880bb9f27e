/*
 * Loads a stored slip of bets, each seven characters followed by a comma. fromUtf8 first tries the
 * fast path, where every eight-byte record is seven ASCII digits and a comma: each bet is packed
 * into a code of four bits per digit and no text is kept. Otherwise it keeps the whole text, and
 * splitText records where each bet starts, either at fixed width or after each comma. betText
 * rebuilds a bet from whichever form was kept.
 */
#include "LoadedSlip.h"

#include <QtEndian>

namespace {

constexpr qsizetype kStoredBetLength = BetLength + 1;

// Seven digits and a "," in eight bytes (little-endian load, so the bet's first character is the lowest).
bool isDigitsAndComma(std::uint64_t v) {
    constexpr std::uint64_t digitBytes = 0x00FFFFFFFFFFFFFF;
    constexpr std::uint64_t highNibbles = 0x00F0F0F0F0F0F0F0 & digitBytes;
    constexpr std::uint64_t lowNibbles = 0x000F0F0F0F0F0F0F;
    // The +6 carries out of a low nibble only above 9. For '7' (0x37), 7+6=13 leaves the high
    // nibble clear; for ':' (0x3A), 10+6=16 carries into it and the check fails. No byte overflows
    // into the next, since the largest sum is 15+6=21.
    return (v >> 56) == ',' && (v & highNibbles) == 0x0030303030303030 &&
           (((v & lowNibbles) + 0x0006060606060606) & highNibbles) == 0;  // low nibble at most 9
}

std::uint32_t codeOfDigitBytes(std::uint64_t v) {
    std::uint32_t code = 0;
    // The first character, in the lowest byte, ends up in the top nibble, so "1234567" gives
    // 0x1234567.
    for (int k = 0; k < BetLength; ++k) code = code << 4 | ((v >> (8 * k)) & 0xF);
    return code;
}

bool isFixedWidth(const QString& number) {
    if (number.size() % kStoredBetLength != 0) return false;
    for (qsizetype i = BetLength; i < number.size(); i += kStoredBetLength)
        if (number[i] != QLatin1Char(',')) return false;
    return true;
}

}  // namespace

LoadedSlip LoadedSlip::fromUtf8(QByteArrayView number) {
    LoadedSlip slip;
    if (parseDigitCodes(number, slip.codes_)) return slip;
    // A failed parse may leave some codes already pushed, so they are cleared here.
    slip.codes_ = {};
    slip.digitsOnly_ = false;
    slip.text_ = QString::fromUtf8(number);
    slip.splitText();
    return slip;
}

LoadedSlip LoadedSlip::fromText(const QString& number) {
    return fromUtf8(number.toUtf8());
}

bool LoadedSlip::parseDigitCodes(QByteArrayView number, std::vector<std::uint32_t>& codes) {
    // Empty input passes, giving zero bets on the digit path.
    if (number.size() % kStoredBetLength != 0) return false;
    const auto bets = static_cast<std::size_t>(number.size() / kStoredBetLength);
    codes.reserve(bets);
    const char* bytes = number.data();
    for (std::size_t i = 0; i < bets; ++i, bytes += kStoredBetLength) {
        const auto v = qFromLittleEndian<std::uint64_t>(bytes);
        if (!isDigitsAndComma(v)) return false;
        codes.push_back(codeOfDigitBytes(v));
    }
    return true;
}

void LoadedSlip::splitText() {
    starts_ = {0};
    if (isFixedWidth(text_)) {
        starts_.reserve(static_cast<std::size_t>(text_.size() / kStoredBetLength) + 1);
        // For example, a 16-character text gives starts 0, 8 and 16; the last start is the text's
        // end.
        for (qsizetype end = kStoredBetLength; end <= text_.size(); end += kStoredBetLength)
            starts_.push_back(static_cast<std::uint32_t>(end));
        return;
    }
    for (qsizetype comma = text_.indexOf(QLatin1Char(',')); comma >= 0;
         comma = text_.indexOf(QLatin1Char(','), comma + 1))
        starts_.push_back(static_cast<std::uint32_t>(comma + 1));
}

QString LoadedSlip::betText(std::size_t index) const {
    if (!digitsOnly_) return betView(index).toString();
    char16_t characters[BetLength];
    const std::uint32_t code = codes_[index];
    for (int k = 0; k < BetLength; ++k)
        characters[k] = char16_t(u'0' + ((code >> (4 * (BetLength - 1 - k))) & 0xF));
    return QString(reinterpret_cast<const QChar*>(characters), BetLength);
}

std::uint32_t LoadedSlip::codeOf(const char16_t* characters) {
    std::uint32_t code = 0;
    for (int k = 0; k < BetLength; ++k) {
        const char16_t c = characters[k];
        // A non-digit becomes 0xF, a nibble no code of digits can hold.
        code = code << 4 | (c >= u'0' && c <= u'9' ? std::uint32_t(c - u'0') : 0xF);
    }
    return code;
}
