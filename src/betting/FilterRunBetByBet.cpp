// The filter run evaluated literally, one bet text at a time with the indicator library: the reference the
// fast run in FilterRun.cpp is tested and measured against.

#include <algorithm>
#include <unordered_set>

#include "FilterRun.h"
#include "indicators/Indicators.h"

namespace {

using Indicator = IndicatorValue (*)(Str);

// A null indicator is never called, because value's switch handles every such row before reaching
// its default.
struct BoundRow {
    FilterRow row;
    Indicator indicator;  // null for the rows that compare with the latest draw or use the omission
};

// A bet must pass all rows, so the split around the exclusion row sets only the order of the
// tests, not the outcome.
const BoundRow kBoundRowsBeforeExclusion[] = {
    {FilterRow::OddCount, FunAdd1a},
    {FilterRow::DigitSum, FunAdd3},
    {FilterRow::PrimeCount, FunAdd8},
    {FilterRow::SmallCount, FunNum11},
    {FilterRow::ConsecutiveCount, FunAdd13},
    {FilterRow::NewCount, nullptr},
    {FilterRow::IsolatedCount, nullptr},
    {FilterRow::LeftDiagonalCount, nullptr},
    {FilterRow::RightDiagonalCount, nullptr},
    {FilterRow::DiagonalCount, nullptr},
    {FilterRow::Span, FunNumdx},
    {FilterRow::OmissionTotal, nullptr},
    {FilterRow::LongestRepeat, FunNum22},
    {FilterRow::LongestOddRun, FunNum19},
    {FilterRow::LongestEvenRun, FunNum20},
    {FilterRow::LongestPrimeRun, FunNum21},
    {FilterRow::LongestBigRun, FunNum17},
    {FilterRow::LongestSmallRun, FunNum18},
};

const BoundRow kBoundRowsAfterExclusion[] = {
    {FilterRow::RepeatedDigits, FunV1}, {FilterRow::SumLastDigit, FunV2}, {FilterRow::NeighbourGapSum, FunV3},
    {FilterRow::BreakPoints, FunV4},    {FilterRow::AcValue, FunV5},
};

// Everything a bet's tests read, prepared once before the enumeration.
struct Run {
    const FilterRunInput& input;
    std::u16string banker;
    std::u16string latestDraw;
    PositionOmission omission;
    std::optional<IssueRange> issueRange;
    std::unordered_set<std::u16string> drawnInRange;

    IndicatorValue value(const BoundRow& r, Str bet) const {
        switch (r.row) {
            case FilterRow::NewCount:
                return FunNum1(bet, latestDraw);
            case FilterRow::IsolatedCount:
                return FunNum2(bet, latestDraw);
            case FilterRow::LeftDiagonalCount:
                return FunNum3(bet, latestDraw);
            case FilterRow::RightDiagonalCount:
                return FunNum4(bet, latestDraw);
            case FilterRow::DiagonalCount:
                return FunNum5(bet, latestDraw);
            case FilterRow::OmissionTotal:
                return FunYL(bet, omission);
            default:
                return r.indicator(bet);
        }
    }

    // The bound texts, read once per run.
    std::array<std::optional<int>, FilterRowCount + 1> lo, hi;

    // A disabled row passes every bet. An enabled row with an unreadable bound fails every bet.
    // Otherwise the value must lie within both ends: with bounds 10 and 20, a value of 15 passes
    // and 21 fails.
    bool passesBoundRow(const BoundRow& r, Str bet) const {
        if (!input.settings[r.row].enabled) return true;
        const auto n = static_cast<std::size_t>(filterRowNumber(r.row));
        if (!lo[n] || !hi[n]) return false;
        const int v = value(r, bet).numberOrZero();
        return v >= *lo[n] && v <= *hi[n];
    }

    // Tests run in this order: parity, banker, the first bound rows, exclusion, then the last
    // bound rows. The first failure ends the test.
    bool passes(Str bet) const {
        const FilterSettings& s = input.settings;
        if (s[FilterRow::DigitSumParity].enabled) {
            const bool odd = FunAdd3(bet).numberOrZero() % 2 != 0;
            if (odd != (s.parity == DigitSumParity::Odd)) return false;
        }
        // Banker rows need FunDan to find at least one banker character.
        if (!banker.empty() && FunDan(bet, banker).numberOrZero() < 1) return false;
        for (const BoundRow& r : kBoundRowsBeforeExclusion)
            if (!passesBoundRow(r, bet)) return false;
        if (s[FilterRow::DrawnNumberExclusion].enabled) {
            // An exclusion row whose range does not read drops every bet.
            if (!issueRange) return false;
            if (drawnInRange.contains(std::u16string(bet))) return false;
        }
        for (const BoundRow& r : kBoundRowsAfterExclusion)
            if (!passesBoundRow(r, bet)) return false;
        return true;
    }
};

}  // namespace

FilterRunResult runFilterBetByBet(const FilterRunInput& input, std::uint64_t firstBets) {
    FilterRunResult result;
    result.total = betTotal(input.positions);
    if (firstEmptyPosition(input.positions) != 0 || result.total > LargestListableBetTotal) return result;

    // Positional fields: omission and issueRange start empty, drawnInRange starts with no numbers,
    // and the bound arrays start unset.
    Run run{input, input.bankerDigits.toStdU16String(), input.latestDraw.toStdU16String(), {}, {}, {}, {},
            {}};
    const FilterSettings& s = input.settings;
    for (const FilterRowInfo& info : filterRowInfos()) {
        const auto n = static_cast<std::size_t>(filterRowNumber(info.row));
        run.lo[n] = readBoundText(s[info.row].minimum);
        run.hi[n] = readBoundText(s[info.row].maximum);
    }
    // Without the row or the callback, the omission stays value-initialised.
    if (s[FilterRow::OmissionTotal].enabled && input.positionOmission)
        run.omission = input.positionOmission();
    const FilterCondition& exclusion = s[FilterRow::DrawnNumberExclusion];
    if (exclusion.enabled) {
        run.issueRange = readIssueRange(exclusion.minimum, exclusion.maximum);
        // Drawn numbers are fetched only when the range reads, and are moved into the set.
        if (run.issueRange && input.drawnNumbersInRange)
            for (std::u16string& n :
                 input.drawnNumbersInRange(run.issueRange->lowest, run.issueRange->highest))
                run.drawnInRange.insert(std::move(n));
    }

    std::array<std::u16string, BetLength> texts;
    for (int p = 0; p < BetLength; ++p) texts[p] = input.positions[p].toStdU16String();

    struct Kept {
        std::u16string bet;
        std::uint32_t number;
    };
    std::vector<Kept> kept;
    // One index per position, used as an odometer. The last position turns fastest, so bets come
    // in enumeration order.
    std::array<std::size_t, BetLength> at{};
    std::u16string bet(BetLength, u'0');
    const std::uint64_t count = std::min(firstBets, result.total);
    for (std::uint64_t n = 0; n < count; ++n) {
        for (int p = 0; p < BetLength; ++p) bet[p] = texts[p][at[p]];
        // A kept bet's number is its 1-based place among the kept bets in found order.
        if (run.passes(bet)) kept.push_back({bet, static_cast<std::uint32_t>(kept.size() + 1)});
        // For example, with texts of lengths 2 and 3 at the last two positions, the indices go
        // (0,2) then (1,0): a carry resets a position and moves to the one before it.
        for (int p = BetLength - 1; p >= 0; --p) {
            if (++at[p] < texts[p].size()) break;
            at[p] = 0;
        }
    }
    // The sort is stable, so equal bets from repeated candidate characters keep their found order.
    std::stable_sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.bet < b.bet; });

    BetList::Alphabets alphabets;
    for (int p = 0; p < BetLength; ++p) {
        alphabets[p] = texts[p];
        // Each alphabet is its text's characters, sorted with repeats removed. A bet's code
        // indexes these sorted alphabets.
        std::sort(alphabets[p].begin(), alphabets[p].end());
        alphabets[p].erase(std::unique(alphabets[p].begin(), alphabets[p].end()), alphabets[p].end());
    }
    const auto radices = BetList::radicesFor(alphabets);
    BetCodes codes;
    BetCodes numbers;
    codes.reserve(kept.size());
    numbers.reserve(kept.size());
    bool inRowOrder = true;
    for (const Kept& k : kept) {
        std::uint64_t code = 0;
        for (int p = 0; p < BetLength; ++p) {
            const auto& a = alphabets[p];
            // Mixed-radix code: each step multiplies by that position's radix and adds the
            // character's index in its alphabet.
            code = code * radices[p] +
                   static_cast<std::uint64_t>(std::lower_bound(a.begin(), a.end(), k.bet[p]) - a.begin());
        }
        codes.push_back(static_cast<std::uint32_t>(code));
        numbers.push_back(k.number);
        // This stays true only while each kept bet's number equals its place after sorting,
        // meaning the sort moved nothing.
        inRowOrder = inRowOrder && k.number == numbers.size();
    }
    // When no bet moved, the numbers add nothing, so BetList gets an empty list of numbers.
    if (inRowOrder) numbers = {};
    result.kept = kept.size();
    result.bets = BetList::fromCodes(std::move(alphabets), std::move(codes), std::move(numbers));
    return result;
}
