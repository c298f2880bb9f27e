#pragma once

#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "indicators/BetLength.h"

// An allocator that leaves elements uninitialised on resize (the run writes every element it adds, and
// zeroing tens of megabytes first would cost as much as the writing) and maps large blocks of their own,
// backed by huge pages: that saves most of the page faults of a result of millions of bets, and the
// memory goes back to the system as soon as the block is freed.
void* allocateLargeBlock(std::size_t bytes);
void freeLargeBlock(void* block, std::size_t bytes);
constexpr std::size_t LargeBlockBytes = std::size_t{2} << 20;

template <class T>
struct DefaultInitAllocator {
    using value_type = T;
    DefaultInitAllocator() = default;
    template <class U>
    DefaultInitAllocator(const DefaultInitAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        if (n * sizeof(T) >= LargeBlockBytes) return static_cast<T*>(allocateLargeBlock(n * sizeof(T)));
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n * sizeof(T) >= LargeBlockBytes) return freeLargeBlock(p, n * sizeof(T));
        std::allocator<T>().deallocate(p, n);
    }
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U>
    bool operator==(const DefaultInitAllocator<U>&) const noexcept {
        return true;
    }
};

using BetCodes = std::vector<std::uint32_t, DefaultInitAllocator<std::uint32_t>>;

// Gives the pages of a large block beyond its size back to the system; the capacity stays.
void releaseUnusedCapacity(BetCodes& codes) noexcept;

// The kept bets of a filter run, in bet-text order, with the running numbers the run gave them.
//
// A bet is one 32-bit code. Each position has an alphabet: the distinct characters of its candidate text in
// ascending order (any character the user typed, kept exactly). The code is a mixed-radix number whose
// digit for position p is the index of the bet's character in position p's alphabet, position 1 most
// significant, so code order is bet-text order. When every alphabet has at most 16 characters the radix of
// each position is 16 and a digit is a nibble, which makes decoding a few shifts. A run lists at most
// 4294967295 bets, and the product of the alphabet sizes never exceeds that product of text lengths, so the
// code always fits.
//
// Running numbers are stored only when they differ from row order (candidate texts that were not in
// ascending order); otherwise row i has running number i + 1 and costs nothing. A run that kept every bet
// of texts without a repeated character needs none either: a bet's running number follows from the
// places of its characters in their texts.
class BetList {
public:
    using Alphabets = std::array<std::u16string, BetLength>;

    BetList() = default;
    // codes must be valid for the alphabets; runningNumbers is empty (row order) or one per code.
    BetList(Alphabets alphabets, BetCodes codes, std::vector<std::uint32_t> runningNumbers);
    // The same without a copy of the running numbers (empty for row order).
    static BetList fromCodes(Alphabets alphabets, BetCodes codes, BetCodes runningNumbers);
    // Every bet of the candidate texts, none repeated: the running number of a bet is 1 plus the sum over
    // the positions of its character's place in the text times the bets below that position.
    struct FoundOrder {
        std::array<std::vector<std::uint32_t>, BetLength> placeOfDigit;  // per position and code digit
        std::array<std::uint64_t, BetLength> betsBelow{};
    };
    static BetList inFoundOrder(Alphabets alphabets, BetCodes codes, FoundOrder order);
    // Bets given as seven-character texts, in this order, numbered 1, 2, ... (for callers' fixtures).
    static BetList fromBets(const std::vector<QString>& bets);

    std::size_t size() const { return codes_.size(); }
    bool empty() const { return codes_.empty(); }

    std::uint32_t runningNumber(std::size_t row) const {
        if (!runningNumbers_.empty()) return runningNumbers_[row];
        return numbersFromCodes_ ? numberOf(codes_[row]) : static_cast<std::uint32_t>(row + 1);
    }
    // Writes the seven characters of the bet of a row; no allocation.
    void writeBet(std::size_t row, char16_t* out) const { decode(codes_[row], out); }
    QString betText(std::size_t row) const;
    std::u16string betString(std::size_t row) const;

    // The raw codes in row order, and their decoding, for callers that walk the whole list.
    std::span<const std::uint32_t> codes() const { return codes_; }
    void decode(std::uint32_t code, char16_t* out) const;
    const Alphabets& alphabets() const { return alphabets_; }

    // Heap bytes held for the rows (codes and stored running numbers).
    std::size_t rowBytes() const {
        return codes_.capacity() * sizeof(std::uint32_t) + runningNumbers_.capacity() * sizeof(std::uint32_t);
    }

    // The radix of each position for a set of alphabets (16 each when they all fit a nibble).
    static std::array<std::uint32_t, BetLength> radicesFor(const Alphabets& alphabets);

private:
    void setUpDecoding();
    std::uint32_t numberOf(std::uint32_t code) const;

    Alphabets alphabets_;
    std::array<std::uint32_t, BetLength> radices_{};
    bool nibbles_ = true;
    BetCodes codes_;
    BetCodes runningNumbers_;
    bool numbersFromCodes_ = false;
    FoundOrder foundOrder_;
};
