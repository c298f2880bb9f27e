#include "BetList.h"

#include <algorithm>
#include <stdexcept>

BetList::BetList(Alphabets alphabets, BetCodes codes, std::vector<std::uint32_t> runningNumbers)
    : alphabets_(std::move(alphabets)), codes_(std::move(codes)), runningNumbers_(std::move(runningNumbers)) {
    if (!runningNumbers_.empty() && runningNumbers_.size() != codes_.size())
        throw std::invalid_argument("one running number per bet");
    setUpDecoding();
}

BetList BetList::fromBets(const std::vector<QString>& bets) {
    Alphabets alphabets;
    for (const QString& bet : bets) {
        if (bet.size() != BetLength) throw std::invalid_argument("a bet has seven characters");
        for (int p = 0; p < BetLength; ++p) alphabets[p].push_back(bet[p].unicode());
    }
    for (auto& a : alphabets) {
        std::sort(a.begin(), a.end());
        a.erase(std::unique(a.begin(), a.end()), a.end());
    }
    const auto radices = radicesFor(alphabets);
    BetCodes codes;
    codes.reserve(bets.size());
    for (const QString& bet : bets) {
        std::uint64_t code = 0;
        for (int p = 0; p < BetLength; ++p) {
            const auto& a = alphabets[p];
            code =
                code * radices[p] + static_cast<std::uint64_t>(
                                        std::lower_bound(a.begin(), a.end(), bet[p].unicode()) - a.begin());
        }
        if (code > UINT32_MAX) throw std::invalid_argument("too many different characters");
        codes.push_back(static_cast<std::uint32_t>(code));
    }
    return BetList(std::move(alphabets), std::move(codes), {});
}

std::array<std::uint32_t, BetList::BetLength> BetList::radicesFor(const Alphabets& alphabets) {
    std::array<std::uint32_t, BetLength> radices{};
    const bool nibbles =
        std::all_of(alphabets.begin(), alphabets.end(), [](const auto& a) { return a.size() <= 16; });
    for (int p = 0; p < BetLength; ++p)
        radices[p] =
            nibbles ? 16u : std::max<std::uint32_t>(1, static_cast<std::uint32_t>(alphabets[p].size()));
    return radices;
}

void BetList::setUpDecoding() {
    radices_ = radicesFor(alphabets_);
    nibbles_ = std::all_of(radices_.begin(), radices_.end(), [](std::uint32_t r) { return r == 16; });
}

void BetList::decode(std::uint32_t code, char16_t* out) const {
    if (nibbles_) {
        for (int p = 0; p < BetLength; ++p) out[p] = alphabets_[p][(code >> (4 * (BetLength - 1 - p))) & 15u];
        return;
    }
    for (int p = BetLength - 1; p >= 0; --p) {
        out[p] = alphabets_[p][code % radices_[p]];
        code /= radices_[p];
    }
}

QString BetList::betText(std::size_t row) const {
    char16_t bet[BetLength];
    writeBet(row, bet);
    return QString(reinterpret_cast<const QChar*>(bet), BetLength);
}

std::u16string BetList::betString(std::size_t row) const {
    std::u16string bet(BetLength, u'\0');
    writeBet(row, bet.data());
    return bet;
}
