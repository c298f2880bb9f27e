/*
 * Packs bets into one 32-bit code each and unpacks them again. fromBets gathers each position's
 * sorted distinct characters and encodes a bet as mixed-radix indices, first position most
 * significant. The radix is 16 at every position when every alphabet has at most 16 characters, so
 * decode can shift nibbles; otherwise it is each alphabet's size. Running numbers are either given
 * with the list or worked out from codes in found order by numberOf. Large code arrays live in
 * mmap blocks aligned to huge pages, and releaseUnusedCapacity returns their unused tail pages.
 */
#include "BetList.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <stdexcept>

namespace {

// 2 MiB.
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kPage = 4096;

// Whole small pages: the block's last part that does not fill a huge page stays in small pages.
std::size_t mappedLength(std::size_t bytes) {
    // 5000 bytes round up to 8192.
    return (bytes + kPage - 1) / kPage * kPage;
}

}  // namespace

void* allocateLargeBlock(std::size_t bytes) {
    // Mapped one huge page longer and trimmed, so that the block starts on a huge page.
    const std::size_t length = mappedLength(bytes);
    void* const mapped =
        mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    char* const start = static_cast<char*>(mapped);
    const auto address = reinterpret_cast<std::uintptr_t>(start);
    // An address 0x1000 short of a 2 MiB boundary moves forward 0x1000; an address already aligned
    // moves 0. The extra huge page mapped above always covers the move.
    char* const block = start + ((kHugePage - address % kHugePage) % kHugePage);
    if (block > start) munmap(start, static_cast<std::size_t>(block - start));
    char* const end = block + length;
    // Unmaps whatever lies past block + length, so exactly length bytes stay mapped from the
    // aligned start.
    if (start + length + kHugePage > end)
        munmap(end, static_cast<std::size_t>(start + length + kHugePage - end));
    madvise(block, length, MADV_HUGEPAGE);  // a hint only: without huge pages the block works the same
    return block;
}

// bytes must equal what allocateLargeBlock was given, so that mappedLength gives the same length.
void freeLargeBlock(void* block, std::size_t bytes) {
    munmap(block, mappedLength(bytes));
}

void releaseUnusedCapacity(BetCodes& codes) noexcept {
    if (codes.capacity() * sizeof(std::uint32_t) < LargeBlockBytes) return;  // not a block of its own
    const auto used = reinterpret_cast<std::uintptr_t>(codes.data() + codes.size());
    // Rounded up to the next page, so the page holding the last used code is kept. On this private
    // anonymous mapping the dropped pages read back as zeros, and the capacity stays the same.
    const auto from = (used + kPage - 1) / kPage * kPage;
    const auto end = reinterpret_cast<std::uintptr_t>(codes.data()) +
                     mappedLength(codes.capacity() * sizeof(std::uint32_t));
    if (from < end) madvise(reinterpret_cast<void*>(from), end - from, MADV_DONTNEED);
}

BetList::BetList(Alphabets alphabets, BetCodes codes, std::vector<std::uint32_t> runningNumbers)
    : BetList(fromCodes(std::move(alphabets), std::move(codes),
                        BetCodes(runningNumbers.begin(), runningNumbers.end()))) {}

BetList BetList::fromCodes(Alphabets alphabets, BetCodes codes, BetCodes runningNumbers) {
    // An empty list means the list stores no running numbers.
    if (!runningNumbers.empty() && runningNumbers.size() != codes.size())
        throw std::invalid_argument("one running number per bet");
    BetList list;
    list.alphabets_ = std::move(alphabets);
    list.codes_ = std::move(codes);
    list.runningNumbers_ = std::move(runningNumbers);
    list.setUpDecoding();
    return list;
}

BetList BetList::inFoundOrder(Alphabets alphabets, BetCodes codes, FoundOrder order) {
    BetList list = fromCodes(std::move(alphabets), std::move(codes), {});
    // Every position's place table needs one entry per alphabet character, since numberOf indexes
    // it by character index.
    for (int p = 0; p < BetLength; ++p)
        if (order.placeOfDigit[p].size() != list.alphabets_[p].size())
            throw std::invalid_argument("one place per character");
    list.foundOrder_ = std::move(order);
    list.numbersFromCodes_ = true;
    return list;
}

// Peels indices off the code from the last position to the first, the reverse of how fromBets
// built it. Each index's place is weighted by betsBelow, and the +1 makes numbers start at 1, so
// every place being 0 gives 1.
std::uint32_t BetList::numberOf(std::uint32_t code) const {
    std::uint64_t number = 1;
    for (int p = BetLength - 1; p >= 0; --p) {
        number += foundOrder_.placeOfDigit[p][code % radices_[p]] * foundOrder_.betsBelow[p];
        code /= radices_[p];
    }
    return static_cast<std::uint32_t>(number);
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
            // When every position's alphabet is all ten digits, the radix is 16 and indices equal
            // digits, so "5600217" encodes as 0x5600217.
            code =
                code * radices[p] + static_cast<std::uint64_t>(
                                        std::lower_bound(a.begin(), a.end(), bet[p].unicode()) - a.begin());
        }
        // The code is built in 64 bits so that large alphabets whose product passes 32 bits are
        // caught rather than wrapped.
        if (code > UINT32_MAX) throw std::invalid_argument("too many different characters");
        codes.push_back(static_cast<std::uint32_t>(code));
    }
    return fromCodes(std::move(alphabets), std::move(codes), {});
}

std::array<std::uint32_t, BetLength> BetList::radicesFor(const Alphabets& alphabets) {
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
        // Position p sits in bits 4 * (BetLength - 1 - p), so the first position holds the highest
        // nibble.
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
    // The buffer has no terminator; the QString takes exactly BetLength characters.
    return QString(reinterpret_cast<const QChar*>(bet), BetLength);
}

std::u16string BetList::betString(std::size_t row) const {
    std::u16string bet(BetLength, u'\0');
    writeBet(row, bet.data());
    return bet;
}
