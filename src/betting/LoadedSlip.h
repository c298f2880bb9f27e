#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "indicators/BetLength.h"

// The bets of a saved slip as the prize check holds them, read from the slip's stored Number (every bet
// followed by ","). A slip of seven-digit bets, as this system writes them, costs four bytes a bet: each
// bet is one code of seven 4-bit digits, position 1 in the highest. Any other Number is kept as its text
// with the start of every bet.
//
// The bets are those of a Number read in steps of eight characters when every eighth character is a ","
// (so a bet that itself holds a "," stays whole), and otherwise the pieces between its ","s; the piece
// after the last "," is never a bet.
class LoadedSlip {
public:
    LoadedSlip() = default;
    // number as UTF-8, the way the database holds it.
    static LoadedSlip fromUtf8(QByteArrayView number);
    static LoadedSlip fromText(const QString& number);

    std::size_t size() const { return digitsOnly_ ? codes_.size() : starts_.size() - 1; }
    bool empty() const { return size() == 0; }
    QString betText(std::size_t index) const;

    // True when every bet is seven digits, held as codes().
    bool isDigitCodes() const { return digitsOnly_; }
    std::span<const std::uint32_t> codes() const { return codes_; }
    // The text of a bet of a slip that is not digit codes.
    QStringView betView(std::size_t index) const {
        return QStringView(text_).mid(starts_[index], starts_[index + 1] - starts_[index] - 1);
    }

    // The 4-bit digit code of seven characters, 0xF for a character that is no digit (never a bet's).
    static std::uint32_t codeOf(const char16_t* characters);

private:
    static bool parseDigitCodes(QByteArrayView number, std::vector<std::uint32_t>& codes);
    void splitText();

    bool digitsOnly_ = true;
    std::vector<std::uint32_t> codes_;
    QString text_;
    // Where each bet starts in text_, and one more past the last bet's ","; a stored Number is shorter
    // than 2^31 characters, the longest text the database gives.
    std::vector<std::uint32_t> starts_ = {0};
};
