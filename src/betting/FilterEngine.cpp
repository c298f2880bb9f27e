/*
 * Filters the cross product of seven position texts, one bet per choice of a character from each
 * text, keeping the bets whose indicators lie within every enabled row's bounds. The constructor
 * reads the bounds, turns each text into symbols with a code and term values, builds suffix tables
 * of the least and greatest contributions still to come, orders the rows by a sampled pass rate
 * and precomputes bitmask tables for a block of the last positions. chooseSplit cuts the tree at a
 * depth into tasks, and runTask walks one task's subtree depth-first, where judge drops subtrees a
 * row fails and clears rows every bet below passes. Kept bets come out as segments (whole
 * subtrees, block stretches or runs of single codes) that write expands into codes; readExcluded
 * must run before the tasks so drawn numbers of the range drop their codes.
 */
#include "FilterEngine.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <random>
#include <tuple>

#include "indicators/DigitText.h"

namespace filtering {

namespace {

// Digit characters map to their value 0 to 9; every other character falls into the single class
// kNoDigit.
int classOf(char16_t c) {
    return c >= u'0' && c <= u'9' ? c - u'0' : kNoDigit;
}
// A character without a digit value counts as the digit 0.
int valueOf(int cls) {
    return cls < kNoDigit ? cls : 0;
}

// The default case is RPrime. Through valueOf a non-digit counts as 0, so it belongs to the small
// and the even runs.
bool inRunClass(int k, int cls) {
    const int v = valueOf(cls);
    switch (k) {
        case RBig:
            return v >= 5;
        case RSmall:
            return v < 5;
        case ROdd:
            return v % 2 == 1;
        case REven:
            return v % 2 == 0;
        default:
            return indicators::isPrimeDigit(v);
    }
}

// kNoClass stands for no previous position, so the first position adds no pair term. A pair with a
// non-digit gives gap 0, no consecutive step and one break. For example 3 then 4 gives consecutive
// 1, gap 1, break 1; 5 then 5 gives 0, 0 and 0.
int pairTerm(int a, int b, int k) {
    if (a == kNoClass) return 0;
    const bool digits = a < kNoDigit && b < kNoDigit;
    const int gap = digits ? std::abs(a - b) : 0;
    switch (k) {
        case PConsecutive:
            return digits && gap == 1 ? 1 : 0;
        case PGap:
            return gap;
        default:
            return !digits || a != b ? 1 : 0;
    }
}

// One mask bit per row number; rowsInForce_ is built from these.
std::uint32_t bit(FilterRow row) {
    return 1u << filterRowNumber(row);
}

// How the engine computes each bound row that is a sum of a term per position, of a term per neighbour
// pair, or the longest run of a class. The other rows have code of their own.
struct RowTermEntry {
    FilterRow row;
    RowTerm term;
};
// kTermOfRow below indexes these by row number so termOf is a constant-time lookup; rows not
// listed keep a value-initialised entry. The SumValue marks rows whose value is derived from the
// sum rather than equal to it, as range and buildSumBounds show.
constexpr RowTermEntry kRowTerms[] = {
    {FilterRow::OddCount, {TermKind::Additive, AOdd}},
    {FilterRow::DigitSum, {TermKind::Additive, ASum}},
    {FilterRow::PrimeCount, {TermKind::Additive, APrime}},
    {FilterRow::SmallCount, {TermKind::Additive, ASmall}},
    {FilterRow::ConsecutiveCount, {TermKind::Pair, PConsecutive}},
    {FilterRow::NewCount, {TermKind::Additive, ANew, SumValue::LatestLengthLessSum}},
    {FilterRow::IsolatedCount, {TermKind::Additive, AIsolated, SumValue::PositionsLessSum}},
    {FilterRow::LeftDiagonalCount, {TermKind::Additive, ALeft}},
    {FilterRow::RightDiagonalCount, {TermKind::Additive, ARight}},
    {FilterRow::DiagonalCount, {TermKind::Additive, ADiagonal}},
    {FilterRow::OmissionTotal, {TermKind::Additive, AOmission}},
    {FilterRow::LongestOddRun, {TermKind::Run, ROdd}},
    {FilterRow::LongestEvenRun, {TermKind::Run, REven}},
    {FilterRow::LongestPrimeRun, {TermKind::Run, RPrime}},
    {FilterRow::LongestBigRun, {TermKind::Run, RBig}},
    {FilterRow::LongestSmallRun, {TermKind::Run, RSmall}},
    {FilterRow::NeighbourGapSum, {TermKind::Pair, PGap}},
    {FilterRow::BreakPoints, {TermKind::Pair, PBreak}},
};

constexpr std::array<RowTerm, FilterRowCount + 1> kTermOfRow = [] {
    std::array<RowTerm, FilterRowCount + 1> terms{};
    for (const RowTermEntry& entry : kRowTerms) terms[static_cast<std::size_t>(entry.row)] = entry.term;
    return terms;
}();

RowTerm termOf(FilterRow row) {
    return kTermOfRow[static_cast<std::size_t>(row)];
}

}  // namespace

Engine::Engine(const FilterRunInput& input) {
    // Ranks equal row numbers until orderRowsBySelectivity reorders them; that method relies on
    // this.
    for (int n = 0; n <= FilterRowCount; ++n)
        rowAtRank_[static_cast<std::size_t>(n)] = static_cast<FilterRow>(n);
    total_ = betTotal(input.positions);
    // A total of zero means some position text is empty, and a total above the listable limit
    // cannot be listed; either way the run keeps nothing.
    if (total_ == 0 || total_ > LargestListableBetTotal) {
        dropsAll_ = true;
        return;
    }
    buildRows(input);
    if (dropsAll_) return;  // nothing to read: every bet is dropped
    buildPositions(input);
    buildSuffixTables();
    orderRowsBySelectivity();
    // Every ranked row starts open; judge at the root then clears those every bet passes, and a
    // Fail there means no bet at all can pass.
    rootOpen_ = rankedRows_;
    if (judge(State{}, 0, rootOpen_) == Verdict::Fail) {
        dropsAll_ = true;
        return;
    }
    // The block tables are built only for rows still open at the root, so rootOpen_ must be final
    // here.
    buildBlock();
    // The drawn numbers themselves are not read yet; readExcluded does that once.
    readsDrawnNumbers_ = input.settings[FilterRow::DrawnNumberExclusion].enabled &&
                         static_cast<bool>(input.drawnNumbersInRange);
}

void Engine::readExcluded(const FilterRunInput& input) {
    if (!readsDrawnNumbers_) return;
    const FilterCondition& exclusion = input.settings[FilterRow::DrawnNumberExclusion];
    // buildRows set dropsAll_ when this range failed to read, and the constructor then returned
    // before setting readsDrawnNumbers_, so issues holds a value here.
    const auto issues = readIssueRange(exclusion.minimum, exclusion.maximum);
    buildExcluded(input.drawnNumbersInRange(issues->lowest, issues->highest));
    // Cleared so a second call reads nothing again.
    readsDrawnNumbers_ = false;
}

// The codes of the drawn numbers that are bets of the cross product, ascending.
void Engine::buildExcluded(const std::vector<std::u16string>& numbers) {
    // Each position's code digit of a character, straight from a table for the characters below 128.
    std::array<std::array<std::int32_t, 128>, BetLength> ascii{};
    for (int p = 0; p < BetLength; ++p) {
        // -1 marks a character the position does not offer.
        ascii[p].fill(-1);
        const std::vector<Symbol>& symbols = positions_[p].symbols;
        for (std::size_t i = 0; i < symbols.size(); ++i)
            if (symbols[i].ch < 128) ascii[p][symbols[i].ch] = static_cast<std::int32_t>(i);
    }
    // The character's code digit of the position, or -1 when the position does not offer it.
    const auto codeOf = [&](int p, char16_t c) -> std::int64_t {
        const std::vector<Symbol>& symbols = positions_[p].symbols;
        if (c < 128) {
            const std::int32_t at = ascii[p][c];
            // A symbol's code is its index already multiplied by the position's stride, so the
            // digits of a number add up to its bet code directly.
            return at < 0 ? std::int64_t{-1} : std::int64_t{symbols[static_cast<std::size_t>(at)].code};
        }
        const auto at = std::lower_bound(symbols.begin(), symbols.end(), c,
                                         [](const Symbol& y, char16_t ch) { return y.ch < ch; });
        // Symbols are sorted by character, so characters from 128 up are found by binary search.
        return at != symbols.end() && at->ch == c ? std::int64_t{at->code} : std::int64_t{-1};
    };
    excluded_.reserve(numbers.size());
    for (const std::u16string& number : numbers) {
        if (number.size() != BetLength) continue;  // never equal to a bet of seven characters
        std::uint64_t code = 0;
        bool listed = true;
        // The loop stops at the first character its position does not offer; such a number is no
        // bet of the product.
        for (int p = 0; p < BetLength && listed; ++p) {
            const std::int64_t digit = codeOf(p, number[static_cast<std::size_t>(p)]);
            listed = digit >= 0;
            code += static_cast<std::uint64_t>(digit);
        }
        if (listed) excluded_.push_back(static_cast<std::uint32_t>(code));
    }
    // Sorted and without duplicates, so excludedBelow can narrow the stretch of a subtree by
    // binary search.
    std::sort(excluded_.begin(), excluded_.end());
    excluded_.erase(std::unique(excluded_.begin(), excluded_.end()), excluded_.end());
}

void Engine::buildRows(const FilterRunInput& input) {
    const FilterSettings& s = input.settings;
    for (const FilterRowInfo& info : filterRowInfos()) {
        // Only enabled bound rows are read here; the parity, banker and drawn-number rows follow.
        if (info.kind != FilterRowKind::Bounds || !s[info.row].enabled) continue;
        const auto lo = readBoundText(s[info.row].minimum);
        const auto hi = readBoundText(s[info.row].maximum);
        // Both bounds must read and lo must not exceed hi; bounds 5 to 3 leave no value that
        // passes.
        if (!lo || !hi || *lo > *hi) {
            dropsAll_ = true;  // the row drops every bet that reaches it
            return;
        }
        rowsInForce_ |= bit(info.row);
        lo_[filterRowNumber(info.row)] = *lo;
        hi_[filterRowNumber(info.row)] = *hi;
    }
    if (s[FilterRow::DigitSumParity].enabled) {
        rowsInForce_ |= bit(FilterRow::DigitSumParity);
        // wantedParity_ is the parity of the digit sum that passes: 1 for odd.
        wantedParity_ = s.parity == DigitSumParity::Odd ? 1 : 0;
    }
    if (!input.bankerDigits.isEmpty()) {
        if (input.bankerDigits.size() > 7) {
            dropsAll_ = true;  // the banker test fails for a banker text of more than seven characters
            return;
        }
        rowsInForce_ |= bit(FilterRow::BankerDigits);
    }
    if (s[FilterRow::DrawnNumberExclusion].enabled) {
        const FilterCondition& c = s[FilterRow::DrawnNumberExclusion];
        // An issue range that does not read drops everything; the numbers of a readable range are
        // loaded later by readExcluded.
        if (!readIssueRange(c.minimum, c.maximum)) dropsAll_ = true;
    }
}

void Engine::buildPositions(const FilterRunInput& input) {
    std::u16string banker = input.bankerDigits.toStdU16String();
    std::sort(banker.begin(), banker.end());
    banker.erase(std::unique(banker.begin(), banker.end()), banker.end());
    // One bit per distinct banker character, in sorted order: "313" becomes "13" and bankerFull_
    // is 0b11. buildRows already dropped texts of more than seven characters, so the mask fits the
    // byte.
    bankerFull_ = static_cast<std::uint8_t>((1u << banker.size()) - 1);

    const std::u16string latest = input.latestDraw.toStdU16String();
    latestLength_ = static_cast<int>(latest.size());
    std::array<bool, 10> inLatest{};
    // A non-digit in the latest draw marks the digit 0, as valueOf counts it.
    for (char16_t c : latest) inLatest[static_cast<std::size_t>(valueOf(classOf(c)))] = true;
    // The range check lets callers pass v - 1 and v + 1 for the digits 0 and 9.
    const auto latestHas = [&](int v) { return v >= 0 && v <= 9 && inLatest[static_cast<std::size_t>(v)]; };

    PositionOmission omission;
    // The omission table is fetched only when the omission row is in force and a provider exists.
    if ((rowsInForce_ & bit(FilterRow::OmissionTotal)) && input.positionOmission)
        omission = input.positionOmission();

    BetList::Alphabets alphabets;
    for (int p = 0; p < BetLength; ++p) {
        texts_[p] = input.positions[p].toStdU16String();
        alphabets[p] = texts_[p];
        std::sort(alphabets[p].begin(), alphabets[p].end());
        // The alphabet is the text's distinct characters in ascending order, the same rule BetList
        // decodes by.
        alphabets[p].erase(std::unique(alphabets[p].begin(), alphabets[p].end()), alphabets[p].end());
    }
    // Found order is text order when every text ascends, and repeats only where the bets they double end
    // up next to each other (in the last position with more than one character).
    int lastVarying = BetLength - 1;
    while (lastVarying > 0 && texts_[lastVarying].size() == 1) --lastVarying;
    for (int p = 0; p < BetLength; ++p) {
        const auto& t = texts_[p];
        // Before lastVarying a text must strictly ascend (adjacent_find with greater_equal finds
        // any pair that does not); from lastVarying on, equal neighbours are allowed.
        inTextOrder_ =
            inTextOrder_ &&
            (p >= lastVarying ? std::is_sorted(t.begin(), t.end())
                              : std::adjacent_find(t.begin(), t.end(), std::greater_equal<>()) == t.end());
    }
    const auto radices = BetList::radicesFor(alphabets);
    std::array<std::uint64_t, BetLength> stride{};
    // codeSpan_[p] is how many codes the subtree of a node at depth p spans, and stride[p] the
    // weight of position p's digit. With every radix 16: codeSpan_[7] = 1, stride[6] = 1,
    // codeSpan_[6] = 16, stride[5] = 16.
    codeSpan_[BetLength] = 1;
    for (int p = BetLength - 1; p >= 0; --p) {
        stride[p] = codeSpan_[p + 1];
        codeSpan_[p] = codeSpan_[p + 1] * radices[p];
    }
    subtreeSize_[BetLength] = 1;
    // subtreeSize_[p] counts the bets below a node at depth p, repeated characters included: text
    // lengths 2 and 3 in the last two positions give subtreeSize_[5] = 6.
    for (int p = BetLength - 1; p >= 0; --p) subtreeSize_[p] = subtreeSize_[p + 1] * texts_[p].size();

    for (int p = 0; p < BetLength; ++p) {
        Position& pos = positions_[p];
        const std::u16string& a = alphabets[p];
        pos.symbols.resize(a.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            Symbol& y = pos.symbols[i];
            y.ch = a[i];
            y.cls = static_cast<std::uint8_t>(classOf(a[i]));
            const auto b = std::lower_bound(banker.begin(), banker.end(), a[i]);
            y.bankerBit =
                b != banker.end() && *b == a[i] ? static_cast<std::uint8_t>(1u << (b - banker.begin())) : 0;
            y.code = static_cast<std::uint32_t>(i * stride[p]);
            const int v = valueOf(y.cls);
            // The term values of a non-digit follow from its value 0: it adds nothing to the sum
            // and counts as even and small.
            y.add[ASum] = v;
            y.add[AOdd] = v % 2;
            y.add[APrime] = indicators::isPrimeDigit(v) ? 1 : 0;
            y.add[ASmall] = v < 5 ? 1 : 0;
            y.add[ANew] = latestHas(v) ? 1 : 0;
            // AIsolated is 1 when the digit or a neighbour is in the latest draw; the isolated row
            // takes BetLength less the sum.
            y.add[AIsolated] = latestHas(v - 1) || latestHas(v) || latestHas(v + 1) ? 1 : 0;
            y.add[ALeft] = latestHas(v + 1) ? 1 : 0;
            y.add[ARight] = latestHas(v - 1) ? 1 : 0;
            y.add[ADiagonal] = latestHas(v + 1) || latestHas(v - 1) ? 1 : 0;
            // Omission cells are read at 10 × position + digit; a non-digit contributes 0.
            y.add[AOmission] =
                y.cls < kNoDigit ? omission.cells[static_cast<std::size_t>(10 * p + y.cls)] : 0;
            pos.hasClass[y.cls] = true;
        }
        pos.symbolOf.resize(texts_[p].size());
        // symbolOf maps each text place to its symbol index, so a repeated character maps twice.
        for (std::size_t i = 0; i < texts_[p].size(); ++i)
            pos.symbolOf[i] =
                static_cast<std::uint32_t>(std::lower_bound(a.begin(), a.end(), texts_[p][i]) - a.begin());
        // firstIndex and textIndices group the text places by symbol, counting-sort style: the
        // places of symbol s are textIndices[firstIndex[s]] to textIndices[firstIndex[s + 1] - 1],
        // ascending. For "313": symbolOf {1, 0, 1}, firstIndex {0, 1, 3}, textIndices {1, 0, 2}.
        pos.firstIndex.assign(a.size() + 1, 0);
        for (std::uint32_t symbol : pos.symbolOf) ++pos.firstIndex[symbol + 1];
        for (std::size_t i = 0; i < a.size(); ++i) pos.firstIndex[i + 1] += pos.firstIndex[i];
        pos.textIndices.resize(texts_[p].size());
        std::vector<std::uint32_t> next(pos.firstIndex.begin(), pos.firstIndex.end() - 1);
        for (std::size_t i = 0; i < texts_[p].size(); ++i)
            pos.textIndices[next[pos.symbolOf[i]]++] = static_cast<std::uint32_t>(i);
    }
}

// Rebuilds the sorted alphabets from the symbols, which hold them in ascending order.
BetList::Alphabets Engine::alphabets() const {
    BetList::Alphabets a;
    for (int p = 0; p < BetLength; ++p)
        for (const Symbol& y : positions_[p].symbols) a[p].push_back(y.ch);
    return a;
}

bool Engine::hasRepeats() const {
    for (int p = 0; p < BetLength; ++p)
        if (positions_[p].symbols.size() != texts_[p].size()) return true;
    return false;
}

BetList::FoundOrder Engine::foundOrder() const {
    BetList::FoundOrder order;
    for (int p = 0; p < BetLength; ++p) {
        const Position& pos = positions_[p];
        order.placeOfDigit[p].resize(pos.symbols.size());
        for (std::size_t i = 0; i < pos.symbolOf.size(); ++i)
            order.placeOfDigit[p][pos.symbolOf[i]] = static_cast<std::uint32_t>(i);
        // betsBelow is the number of bets below one choice at this position.
        order.betsBelow[p] = subtreeSize_[p + 1];
    }
    return order;
}

void Engine::buildSuffixTables() {
    // Each table at depth d covers positions d to the last and is built from the one at d + 1;
    // index BetLength is the empty rest.
    parityFixed_[BetLength] = true;
    for (int d = BetLength - 1; d >= 0; --d) {
        const Position& pos = positions_[d];
        for (int a = 0; a < AdditiveCount; ++a) {
            std::int32_t lo = INT32_MAX, hi = INT32_MIN;
            for (const Symbol& y : pos.symbols) {
                lo = std::min(lo, y.add[a]);
                hi = std::max(hi, y.add[a]);
            }
            // addMin_ and addMax_ are the least and greatest sum of a term over the remaining
            // positions: digit texts "13" and "57" give a digit-sum range of 6 to 10.
            addMin_[d][a] = addMin_[d + 1][a] + lo;
            addMax_[d][a] = addMax_[d + 1][a] + hi;
        }
        // Pair bounds depend on the class at the previous position, so they are kept per previous
        // class, kNoClass included for the root.
        for (int prev = 0; prev < kClasses; ++prev)
            for (int k = 0; k < PairCount; ++k) {
                std::int32_t lo = INT32_MAX, hi = INT32_MIN;
                for (int c = 0; c < kNoClass; ++c) {
                    if (!pos.hasClass[c]) continue;
                    lo = std::min(lo, pairTerm(prev, c, k) + pairMin_[d + 1][c][k]);
                    hi = std::max(hi, pairTerm(prev, c, k) + pairMax_[d + 1][c][k]);
                }
                pairMin_[d][prev][k] = lo;
                pairMax_[d][prev][k] = hi;
            }
        for (int k = 0; k < RunClassCount; ++k) {
            bool can = false, must = true;
            for (int c = 0; c < kNoClass; ++c) {
                if (!pos.hasClass[c]) continue;
                can = can || inRunClass(k, c);
                must = must && inRunClass(k, c);
            }
            // canContinue_ is the longest run of a class that some bet can have starting at d, and
            // mustContinue_ the run every bet has; the Within tables take the best start at d or
            // later. Texts "13" and "5" in the last two positions give 2 for odd in both.
            canContinue_[d][k] = can ? canContinue_[d + 1][k] + 1 : 0;
            mustContinue_[d][k] = must ? mustContinue_[d + 1][k] + 1 : 0;
            canRunWithin_[d][k] = std::max(canRunWithin_[d + 1][k], canContinue_[d][k]);
            mustRunWithin_[d][k] = std::max(mustRunWithin_[d + 1][k], mustContinue_[d][k]);
        }
        repeatWithin_[d] = repeatWithin_[d + 1];
        for (int digit = 0; digit < kNoDigit; ++digit) {
            // repeatContinue_ counts the positions from d on that can all hold the same digit;
            // repeatWithin_ is the longest such stretch starting at d or later.
            repeatContinue_[d][digit] = pos.hasClass[digit] ? repeatContinue_[d + 1][digit] + 1 : 0;
            repeatWithin_[d] = std::max(repeatWithin_[d], repeatContinue_[d][digit]);
        }
        const char16_t first = pos.symbols.front().ch, last = pos.symbols.back().ch;
        const bool end = d == BetLength - 1;
        // maxOfMax_ bounds the largest character of the rest from above and maxOfMin_ from below;
        // minOfMin_ and minOfMax_ do the same for the smallest.
        maxOfMax_[d] = end ? last : std::max(last, maxOfMax_[d + 1]);
        maxOfMin_[d] = end ? first : std::max(first, maxOfMin_[d + 1]);
        minOfMin_[d] = end ? first : std::min(first, minOfMin_[d + 1]);
        minOfMax_[d] = end ? last : std::min(last, minOfMax_[d + 1]);
        bool odd = false, even = false;
        std::uint8_t banker = 0;
        for (const Symbol& y : pos.symbols) {
            (y.add[ASum] % 2 ? odd : even) = true;
            banker |= y.bankerBit;
        }
        // parityFixed_ holds when no remaining position offers sums of both parities;
        // parityOfRest_ is then the parity the rest adds.
        parityFixed_[d] = parityFixed_[d + 1] && !(odd && even);
        parityOfRest_[d] = (parityOfRest_[d + 1] + (odd ? 1 : 0)) % 2;
        // The banker characters that any bet below can still supply.
        bankerOfRest_[d] = bankerOfRest_[d + 1] | banker;
    }
    // diffTable_ gives, for digit c and the set of digits seen (ten bits, hence 1024), the set of
    // differences between c and each seen digit: c = 3 with {1, 7} seen gives {2, 4}, and a digit
    // seen again adds difference 0.
    for (int c = 0; c < kNoDigit; ++c)
        for (int seen = 0; seen < 1024; ++seen) {
            std::uint16_t diffs = 0;
            for (int e = 0; e < kNoDigit; ++e)
                if (seen & (1 << e)) diffs |= static_cast<std::uint16_t>(1u << std::abs(c - e));
            diffTable_[static_cast<std::size_t>(c * 1024 + seen)] = diffs;
        }

    // tailDepth_ is the shallowest depth whose subtree has at most 8192 bets: ten characters per
    // position give 1000 bets at depth 4 and 10000 at depth 3, so tailDepth_ is 4.
    std::uint64_t size = 1;
    tailDepth_ = BetLength;
    while (tailDepth_ > 0 && size * texts_[tailDepth_ - 1].size() <= 8192)
        size *= texts_[--tailDepth_].size();
    tail_[BetLength] = {0};
    // tail_[d] lists the code offsets of every bet below depth d in found order: each text place
    // of position d, followed by the whole tail below it. tail_[BetLength] is the single offset 0.
    for (int d = BetLength - 1; d >= tailDepth_; --d) {
        tail_[d].clear();
        for (std::uint32_t symbol : positions_[d].symbolOf)
            for (std::uint32_t rest : tail_[d + 1])
                tail_[d].push_back(positions_[d].symbols[symbol].code + rest);
    }
}

void Engine::extend(const State& s, const Symbol& y, State& t) const {
    // t becomes the state after choosing y at the next position; s is left unchanged, so siblings
    // extend the same parent.
    for (int a = 0; a < AdditiveCount; ++a) t.add[a] = s.add[a] + y.add[a];
    const int c = y.cls;
    for (int k = 0; k < PairCount; ++k) t.pair[k] = s.pair[k] + pairTerm(s.lastCls, c, k);
    for (int k = 0; k < RunClassCount; ++k) {
        t.runCur[k] = inRunClass(k, c) ? static_cast<std::uint8_t>(s.runCur[k] + 1) : 0;
        t.runMax[k] = std::max(s.runMax[k], t.runCur[k]);
    }
    // The current repeat grows only on the same digit as before; a non-digit ends it.
    t.repCur = c < kNoDigit ? static_cast<std::uint8_t>(s.lastCls == c ? s.repCur + 1 : 1) : 0;
    t.repMax = std::max(s.repMax, t.repCur);
    t.lastCls = static_cast<std::uint8_t>(c);
    // A default State has lastCls kNoClass, so the first character sets both extremes.
    const bool first = s.lastCls == kNoClass;
    t.maxCh = first ? y.ch : std::max(s.maxCh, y.ch);
    t.minCh = first ? y.ch : std::min(s.minCh, y.ch);
    if (c < kNoDigit) {
        const auto b = static_cast<std::uint16_t>(1u << c);
        t.twice = s.twice | (s.once & b);
        t.once = s.once | b;
        // diffs uses seen from before c is added, so a repeat of a digit adds difference 0.
        t.diffs = s.diffs | diffTable_[static_cast<std::size_t>(c * 1024 + s.seen)];
        t.seen = s.seen | b;
    } else {
        t.twice = s.twice;
        t.once = s.once;
        t.diffs = s.diffs;
        t.seen = s.seen;
    }
    t.banker = s.banker | y.bankerBit;
    // Summing the symbol codes builds the bet code, since each already carries its stride.
    t.code = s.code + y.code;
}

// The least and greatest value a row's indicator can take in the subtree of a node at depth d.
void Engine::range(FilterRow row, const State& s, int d, int& lo, int& hi) const {
    const RowTerm term = termOf(row);
    switch (term.kind) {
        case TermKind::Additive:
            // The sum so far plus the least and the greatest the rest can add.
            lo = s.add[term.index] + addMin_[d][term.index];
            hi = s.add[term.index] + addMax_[d][term.index];
            if (term.value == SumValue::LatestLengthLessSum)  // at least 0
                std::tie(lo, hi) =
                    std::pair(std::max(0, latestLength_ - hi), std::max(0, latestLength_ - lo));
            if (term.value == SumValue::PositionsLessSum)
                std::tie(lo, hi) = std::pair(BetLength - hi, BetLength - lo);
            return;
        case TermKind::Pair:
            // The suffix bounds depend on the last class found, which joins the first remaining
            // pair.
            lo = s.pair[term.index] + pairMin_[d][s.lastCls][term.index];
            hi = s.pair[term.index] + pairMax_[d][s.lastCls][term.index];
            return;
        case TermKind::Run: {
            const int k = term.index;
            // The least longest run is the largest of the run so far, the current run stretched by
            // what every bet must continue, and a run every bet must have further on; the greatest
            // uses what some bet can.
            lo = std::max<int>({s.runMax[k], s.runCur[k] + mustContinue_[d][k], mustRunWithin_[d][k]});
            hi = std::max<int>({s.runMax[k], s.runCur[k] + canContinue_[d][k], canRunWithin_[d][k]});
            return;
        }
        case TermKind::Own:
            return ownRange(row, s, d, lo, hi);
    }
}

void Engine::ownRange(FilterRow row, const State& s, int d, int& lo, int& hi) const {
    const int rest = BetLength - d;
    switch (row) {
        case FilterRow::Span:
            return spanRange(s, d, lo, hi);
        case FilterRow::LongestRepeat:
            lo = s.repMax;
            // The current repeat can grow only while positions can keep the same digit; a longer
            // one may also start later.
            hi = std::max<int>({s.repMax, s.lastCls < kNoDigit ? s.repCur + repeatContinue_[d][s.lastCls] : 0,
                                repeatWithin_[d]});
            return;
        case FilterRow::RepeatedDigits: {
            const int twice = std::popcount(s.twice);
            const int once = std::popcount(static_cast<unsigned>(s.once & ~s.twice));
            // Each remaining position can first turn a once-seen digit into a repeat, and
            // positions left over make one new repeat per two. With twice 1, once 2 and rest 3
            // that is at most 1 + 2 + 0 = 3, capped at ten digits.
            const int promoted = std::min(rest, once);
            lo = twice;
            hi = std::min(10, twice + promoted + (rest - promoted) / 2);
            return;
        }
        case FilterRow::SumLastDigit:
            lo = s.add[ASum] + addMin_[d][ASum];
            hi = s.add[ASum] + addMax_[d][ASum];
            // When the sum range covers ten values or crosses a multiple of ten, every last digit
            // can occur: 18 to 21 gives 0 to 9, while 12 to 15 gives 2 to 5.
            if (hi - lo >= 10 || lo % 10 > hi % 10) {
                lo = 0;
                hi = 9;
            } else {
                lo %= 10;
                hi %= 10;
            }
            return;
        case FilterRow::AcValue: {
            const int known = std::popcount(s.diffs);
            lo = known;
            // Each remaining digit can add a difference to each of the d digits before it and to
            // each later remaining digit, and there are only ten differences, 0 to 9.
            hi = std::min(10, known + rest * d + rest * (rest - 1) / 2);
            return;
        }
        default:
            lo = hi = 0;
            return;
    }
}

// The span reads the largest and smallest character; either being no digit gives no value (0).
void Engine::spanRange(const State& s, int d, int& lo, int& hi) const {
    // With the characters found so far: at the root there are none, at a leaf nothing remains.
    const auto largest = [&](char16_t rest) {
        // At a leaf only the characters found count; at the root only the bounds of the rest do.
        return d == BetLength ? s.maxCh : d == 0 ? rest : std::max(s.maxCh, rest);
    };
    const auto smallest = [&](char16_t rest) {
        return d == BetLength ? s.minCh : d == 0 ? rest : std::min(s.minCh, rest);
    };
    // The least and greatest possible largest character, then the same for the smallest.
    const char16_t maxLo = largest(maxOfMin_[d]), maxHi = largest(maxOfMax_[d]);
    const char16_t minLo = smallest(minOfMin_[d]), minHi = smallest(minOfMax_[d]);
    const auto digit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    if (maxLo == maxHi && minLo == minHi) {
        // All four are fixed, so the span is exact: 0 when either extreme is no digit.
        lo = hi = digit(maxLo) && digit(minLo) ? maxLo - minLo : 0;
    } else if (digit(maxLo) && digit(maxHi) && digit(minLo) && digit(minHi)) {
        // All four are digits: the least span pairs the lowest largest with the highest smallest,
        // clamped at 0.
        lo = std::max(0, maxLo - minHi);
        hi = maxHi - minLo;
    } else {
        // A non-digit may be an extreme, which gives 0, so only the full range 0 to 9 is certain.
        lo = 0;
        hi = 9;
    }
}

// Settles the open rows of a node at depth d: Fail when one drops every bet below it, otherwise clears the
// rows every bet below it passes.
Engine::Verdict Engine::judge(const State& s, int d, std::uint32_t& open) const {
    for (std::uint32_t rows = open; rows != 0; rows &= rows - 1) {
        // Rows are taken in rank order, the most selective first, so a Fail tends to come early.
        const int rank = std::countr_zero(rows);
        const FilterRow row = rowAtRank_[static_cast<std::size_t>(rank)];
        const int n = filterRowNumber(row);
        if (row == FilterRow::DigitSumParity) {
            // Parity stays open until the rest can no longer change it; at a leaf parityFixed_
            // holds, so it is settled there.
            if (!parityFixed_[d]) continue;
            if ((s.add[ASum] + parityOfRest_[d]) % 2 != wantedParity_) return Verdict::Fail;
        } else if (row == FilterRow::BankerDigits) {
            const std::uint8_t missing = bankerFull_ & ~s.banker;
            if (missing != 0) {
                // Fail when a missing banker character is offered by no position below, or when
                // more characters are missing than positions remain.
                if ((missing & ~bankerOfRest_[d]) != 0 || std::popcount(missing) > BetLength - d)
                    return Verdict::Fail;
                continue;
            }
        } else {
            int lo = 0, hi = 0;
            range(row, s, d, lo, hi);
            // Fail when the indicator's range misses the bounds, and stay open when it only
            // overlaps them; otherwise every bet below passes and the row is cleared.
            if (hi < lo_[n] || lo > hi_[n]) return Verdict::Fail;
            if (lo < lo_[n] || hi > hi_[n]) continue;
        }
        open &= ~(1u << rank);
    }
    return open == 0 ? Verdict::Settled : Verdict::Open;
}

// The excluded codes within the subtree of a node at depth d: a part of those within its parent's.
ExcludedStretch Engine::excludedBelow(ExcludedStretch parent, std::uint32_t code, int d) const {
    if (parent.empty()) return parent;
    const auto first = excluded_.begin() + static_cast<std::ptrdiff_t>(parent.begin);
    const auto last = excluded_.begin() + static_cast<std::ptrdiff_t>(parent.end);
    // The subtree of a node with code c holds the codes c to c + codeSpan_[d] - 1, because the
    // deeper digits add less than codeSpan_[d]. That upper bound can pass 2^32, hence the 64-bit
    // comparison.
    const auto from = std::lower_bound(first, last, code);
    const auto to = std::lower_bound(from, last, static_cast<std::uint64_t>(code) + codeSpan_[d],
                                     [](std::uint32_t a, std::uint64_t b) { return a < b; });
    return {static_cast<std::size_t>(from - excluded_.begin()),
            static_cast<std::size_t>(to - excluded_.begin())};
}

void Engine::keepSubtree(int d, std::uint32_t base, Sink& out) const {
    // A segment without a slice stands for the whole subtree, which write expands through
    // writeSubtree.
    out.out.segments.push_back({base, d});
    out.count += subtreeSize_[d];
}

std::uint32_t* Engine::writeSubtree(int d, std::uint32_t base, std::uint32_t* to) const {
    // From tailDepth_ on, the precomputed offsets are copied; above it the text places are walked
    // in order. The caller must have room for subtreeSize_[d] codes.
    if (d >= tailDepth_) {
        const std::vector<std::uint32_t>& tail = tail_[d];
        for (std::size_t i = 0; i < tail.size(); ++i) to[i] = base + tail[i];
        return to + tail.size();
    }
    const Position& pos = positions_[d];
    for (std::uint32_t symbol : pos.symbolOf) to = writeSubtree(d + 1, base + pos.symbols[symbol].code, to);
    return to;
}

std::uint32_t* Engine::write(const WorkerOutput& out, const TaskPart& part, std::uint32_t* to) const {
    for (std::size_t i = part.segmentBegin; i < part.segmentEnd; ++i) {
        const Segment& s = out.segments[i];
        // The segment forms: to > 0 is a slice of tail_ at the block depth (from
        // keepBetweenExcluded, only in symbol order, where tail places match combination indices);
        // depth >= 0 is a whole subtree; a negative depth counts the single codes stored from base
        // in singles.
        if (s.to > 0) {
            const std::uint32_t* tail = tail_[static_cast<std::size_t>(s.depth)].data() + s.from;
            const std::size_t n = s.to - s.from;
            for (std::size_t i = 0; i < n; ++i) to[i] = s.base + tail[i];
            to += n;
        } else if (s.depth >= 0) {
            to = writeSubtree(s.depth, s.base, to);
        } else {
            const auto n = static_cast<std::size_t>(-s.depth);
            std::copy_n(out.singles.begin() + s.base, n, to);
            to += n;
        }
    }
    return to;
}

void Engine::buildBetOrderTail() {
    // The tail starts no higher than the split, so each task covers whole tails.
    betOrderTailDepth_ = std::max(tailDepth_, splitDepth_);
    const std::vector<std::uint32_t>& found = tail_[static_cast<std::size_t>(betOrderTailDepth_)];
    std::vector<std::uint32_t> order(found.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint32_t>(i);
    // Sorting tail places by code puts equal codes, which come from repeated characters, next to
    // each other in their found order: found codes {5, 1, 5} give codes {1, 5, 5}, places {1, 0,
    // 2} and run ends {1, 3}.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return found[a] < found[b]; });
    betOrderTailCodes_.clear();
    betOrderTailPlaces_ = order;
    betOrderTailRunEnds_.clear();
    for (std::size_t i = 0; i < order.size(); ++i) {
        betOrderTailCodes_.push_back(found[order[i]]);
        if (i + 1 == order.size() || found[order[i + 1]] != found[order[i]])
            betOrderTailRunEnds_.push_back(static_cast<std::uint32_t>(i + 1));
    }
}

// In bet order, the bets of one code are next to each other in found order; found order takes the text
// indices position by position, so a bet's place is the sum of its text index times the bets below, per
// position. offsets[d] holds the found places of the nodes of one code at depth d, ascending.
void Engine::writeWholeTasksInBetOrder(std::uint32_t taskCode, const std::vector<std::uint64_t>& foundStarts,
                                       std::uint32_t* codes, std::uint32_t* numbers,
                                       std::array<std::vector<std::uint64_t>, BetLength + 1>& offsets) const {
    const auto writeTail = [&](std::uint32_t code, const std::vector<std::uint64_t>& from) {
        const std::size_t n = betOrderTailCodes_.size();
        if (!numbers) {  // every code once, in order
            for (std::size_t i = 0; i < n; ++i) codes[i] = code + betOrderTailCodes_[i];
            codes += n;
            return;
        }
        // With a single found place for this prefix, every tail bet's number is that place plus
        // its tail place plus one.
        if (from.size() == 1) {
            const std::uint64_t o = from.front() + 1;
            for (std::size_t i = 0; i < n; ++i) {
                codes[i] = code + betOrderTailCodes_[i];
                numbers[i] = static_cast<std::uint32_t>(o + betOrderTailPlaces_[i]);
            }
            codes += n;
            numbers += n;
            return;
        }
        // Several places share this prefix code, so each run of equal tail codes is written once
        // per place, keeping the codes ascending.
        std::uint32_t begin = 0;
        for (std::uint32_t end : betOrderTailRunEnds_) {
            for (std::uint64_t o : from)
                for (std::uint32_t i = begin; i < end; ++i) {
                    *codes++ = code + betOrderTailCodes_[i];
                    *numbers++ = static_cast<std::uint32_t>(o + betOrderTailPlaces_[i] + 1);
                }
            begin = end;
        }
    };
    // Symbols are taken in ascending order, which is code order. The found places of a symbol's
    // nodes are each place so far plus each text place holding the symbol times the bets below.
    // With 10 bets below and text "313" from {0}: symbol '1' gives {10}, symbol '3' gives {0, 20}.
    const auto visitPosition = [&](const auto& self, int d, std::uint32_t code) -> void {
        const std::vector<std::uint64_t>& from = offsets[static_cast<std::size_t>(d)];
        if (d == betOrderTailDepth_) return writeTail(code, from);
        const Position& pos = positions_[d];
        const std::uint64_t below = subtreeSize_[d + 1];
        std::vector<std::uint64_t>& to = offsets[static_cast<std::size_t>(d + 1)];
        for (std::size_t symbol = 0; symbol < pos.symbols.size(); ++symbol) {
            to.clear();
            for (std::uint64_t o : from)
                for (std::uint32_t i = pos.firstIndex[symbol]; i < pos.firstIndex[symbol + 1]; ++i)
                    to.push_back(o + pos.textIndices[i] * below);
            self(self, d + 1, code + pos.symbols[symbol].code);
        }
    };
    // Seeds the split depth with the found places of the task's prefix.
    offsets[static_cast<std::size_t>(splitDepth_)] = foundStarts;
    visitPosition(visitPosition, splitDepth_, taskCode);
}

void Engine::visit(int d, const State& s, std::uint32_t open, ExcludedStretch excluded, Sink& out,
                   Progress& progress) const {
    if (open == 0) return visitSettled(d, s.code, excluded, out, progress);
    if (d == block_.depth && block_.usable) return visitBlock(s, open, excluded, out, progress);
    const Position& pos = positions_[d];
    const std::uint64_t betsBelow = subtreeSize_[d + 1];
    // Children are visited in text order, repeats included, so the output keeps found order.
    for (std::uint32_t symbol : pos.symbolOf) {
        State t;
        extend(s, pos.symbols[symbol], t);
        // Each child judges its own copy of the open rows, so siblings start from the parent's.
        std::uint32_t rows = open;
        if (judge(t, d + 1, rows) == Verdict::Fail) {
            progress.add(betsBelow);
            continue;
        }
        const ExcludedStretch below = excludedBelow(excluded, t.code, d + 1);
        // No open rows and no drawn number below: the whole subtree is kept as one segment.
        if (rows == 0 && below.empty()) {
            keepSubtree(d + 1, t.code, out);
            progress.add(betsBelow);
        } else if (d + 1 == BetLength) {
            progress.add(1);  // a leaf with an open range is a drawn number of the range: dropped
        } else {
            visit(d + 1, t, rows, below, out, progress);
        }
    }
}

// Every row settled: only the drawn numbers of the range still drop bets, so only the codes matter.
void Engine::visitSettled(int d, std::uint32_t code, ExcludedStretch excluded, Sink& out,
                          Progress& progress) const {
    // At the block depth the masks handle the drawn numbers too, with no open rows.
    if (d == block_.depth && block_.usable) {
        State s;
        s.code = code;
        return visitBlock(s, 0, excluded, out, progress);
    }
    const Position& pos = positions_[d];
    const std::uint64_t betsBelow = subtreeSize_[d + 1];
    for (std::uint32_t symbol : pos.symbolOf) {
        const std::uint32_t child = code + pos.symbols[symbol].code;
        const ExcludedStretch below = excludedBelow(excluded, child, d + 1);
        if (below.empty()) {
            keepSubtree(d + 1, child, out);
            progress.add(betsBelow);
        } else if (d + 1 == BetLength) {
            progress.add(1);  // a drawn number of the range
        } else {
            visitSettled(d + 1, child, below, out, progress);
        }
    }
}

// A node at the block's depth: every open row becomes the set of combinations below it that pass it.
void Engine::visitBlock(const State& s, std::uint32_t open, ExcludedStretch excluded, Sink& out,
                        Progress& progress) const {
    const Block& block = block_;
    // Progress counts the whole block at once, kept or not.
    progress.add(subtreeSize_[block.depth]);
    const auto excludedCombo = [&](std::size_t i) {
        // Rewrites the excluded code's digits within the block in the radices of the symbol
        // counts: with radix 16 and block positions of 3 and 4 symbols, offset 0x21 gives
        // combination 2 × 4 + 1 = 9.
        std::uint64_t offset = excluded_[i] - s.code;  // its code digits within the block
        std::size_t combo = 0;
        for (int q = block.depth; q < BetLength; ++q) {
            combo = combo * positions_[q].symbols.size() + offset / codeSpan_[q + 1];
            offset %= codeSpan_[q + 1];
        }
        return static_cast<std::uint32_t>(combo);
    };
    // Only drawn numbers dropped: the stretches between them, listed later like whole subtrees.
    const auto keepBetweenExcluded = [&] {
        std::uint32_t from = 0;
        // excluded is ascending, so the combinations are too; the last pass, at i == excluded.end,
        // closes the stretch at the block's end.
        for (std::size_t i = excluded.begin; i <= excluded.end; ++i) {
            const std::uint32_t to =
                i < excluded.end ? excludedCombo(i) : static_cast<std::uint32_t>(block.combos.size());
            if (to > from) {
                out.out.segments.push_back({s.code, block.depth, from, to});
                out.count += to - from;
            }
            from = to + 1;
        }
    };
    // Every row settled (wide bounds): no combination needs testing.
    if (open == 0 && block.inSymbolOrder) return keepBetweenExcluded();
    Mask keep = block.all;
    // The intersection stops as soon as nothing remains.
    for (std::uint32_t rows = open; rows != 0 && !keep.none(); rows &= rows - 1)
        keep &= passing(std::countr_zero(rows), s);
    Mask withoutExcluded = block.all;
    for (std::size_t i = excluded.begin; i < excluded.end; ++i) withoutExcluded.reset(excludedCombo(i));
    keep &= withoutExcluded;
    if (keep.none()) return;
    // Everything is kept, so one whole-subtree segment is enough.
    if (keep == block.all) return keepSubtree(block.depth, s.code, out);
    // Only drawn numbers were dropped: in symbol order the stretches between them cost less than
    // single codes.
    if (block.inSymbolOrder && !excluded.empty() && keep == withoutExcluded) return keepBetweenExcluded();

    // The kept combinations in enumeration order, straight into the worker's single bets.
    Codes& singles = out.out.singles;
    const std::size_t start = singles.size();
    if (block.inSymbolOrder) {
        std::size_t kept = 0;
        // In symbol order, bit order is enumeration order, so the count is known first and the
        // codes are written straight.
        for (std::uint64_t word : keep.w) kept += static_cast<std::size_t>(std::popcount(word));
        singles.resize(start + kept);
        std::uint32_t* to = singles.data() + start;
        for (std::size_t i = 0; i < kMaskWords; ++i)
            for (std::uint64_t word = keep.w[i]; word != 0; word &= word - 1)
                *to++ = s.code + block.combos[i * 64 + static_cast<std::size_t>(std::countr_zero(word))].code;
    } else {
        // Otherwise every combination of the text order is written, the pointer advances only for
        // a kept one, and the vector is then cut to the kept count.
        singles.resize(start + block.textOrder.size());
        std::uint32_t* to = singles.data() + start;
        for (std::uint16_t combo : block.textOrder) {
            *to = s.code + block.combos[combo].code;
            to += keep.test(combo);
        }
        singles.resize(static_cast<std::size_t>(to - singles.data()));
    }
    const std::size_t kept = singles.size() - start;
    auto& segments = out.out.segments;
    // Single codes join the task's last segment when it is already a run of singles; a task never
    // extends a segment from before its segmentBegin. The negative depth stores the count: after 3
    // codes it is -3.
    if (segments.size() == out.segmentBegin || segments.back().depth >= 0)
        segments.push_back({static_cast<std::uint32_t>(start), 0});
    segments.back().depth -= static_cast<std::int32_t>(kept);
    out.count += kept;
}

// The block's combinations below a node that pass the row of a rank.
Mask Engine::passing(int rank, const State& s) const {
    const FilterRow row = rowAtRank_[static_cast<std::size_t>(rank)];
    const int n = filterRowNumber(row);
    const RowTerm term = termOf(row);
    switch (term.kind) {
        case TermKind::Additive: {
            const auto& table = block_.addAtMost[term.index];
            const int least = block_.addLeast[term.index];
            const int sum = s.add[term.index];
            // The combinations whose sum lies within sumLo_ - sum to sumHi_ - sum: at most the
            // upper value, minus at most one below the lower.
            return upTo(table, least, sumHi_[term.index] - sum)
                .without(upTo(table, least, sumLo_[term.index] - sum - 1));
        }
        case TermKind::Pair: {
            const auto& table = block_.pairAtMost[term.index][s.lastCls];
            const int least = block_.pairLeast[term.index][s.lastCls];
            const int sum = s.pair[term.index];
            // The pair tables include the term that links the parent's last class to the
            // combination's first, so they are chosen by s.lastCls; the bounds are the row's own.
            return upTo(table, least, hi_[n] - sum).without(upTo(table, least, lo_[n] - sum - 1));
        }
        case TermKind::Run:
            // Indexed by the current run and the longest run so far of the prefix.
            return block_.byRun[static_cast<std::size_t>(n)]
                               [Block::runIndex(s.runCur[term.index], s.runMax[term.index])];
        case TermKind::Own:
            return ownPassing(row, s);
    }
    return block_.all;
}

// The combinations whose term is at most v, from a table of at-most sets that starts at least.
Mask Engine::upTo(const std::vector<Mask>& table, int least, int v) const {
    const int i = v - least;
    // Below the least term nothing passes; beyond the table every combination does.
    if (i < 0) return Mask{};
    return static_cast<std::size_t>(i) < table.size() ? table[static_cast<std::size_t>(i)] : block_.all;
}

// Combination by combination: those whose value of the row lies within its bounds.
template <class Value>
Mask Engine::combosWithin(FilterRow row, Value&& value) const {
    Mask m;
    for (std::size_t i = 0; i < block_.combos.size(); ++i)
        if (inBounds(row, value(block_.combos[i]))) m.set(i);
    return m;
}

Mask Engine::ownPassing(FilterRow row, const State& s) const {
    switch (row) {
        case FilterRow::DigitSumParity:
            // Chosen by the parity of the sum so far.
            return block_.parityPasses[static_cast<std::size_t>(s.add[ASum] & 1)];
        case FilterRow::BankerDigits:
            // Chosen by the banker characters found so far, seven bits.
            return block_.bankerPasses[s.banker];
        case FilterRow::Span: {
            const int high = classOf(s.maxCh), low = classOf(s.minCh);
            // The table covers only found extremes that are both digits; otherwise each
            // combination is computed.
            if (high < kNoDigit && low < kNoDigit)
                return block_.spanPasses[static_cast<std::size_t>(high)][static_cast<std::size_t>(low)];
            return combosWithin(row, [&](const Combo& k) {
                const char16_t hi = std::max(s.maxCh, k.maxCh), lo = std::min(s.minCh, k.minCh);
                return classOf(hi) < kNoDigit && classOf(lo) < kNoDigit ? hi - lo : 0;
            });
        }
        case FilterRow::LongestRepeat:
            return block_.byRepeat[Block::repeatIndex(s.lastCls, s.repCur, s.repMax)];
        case FilterRow::RepeatedDigits:
            return combosWithin(row, [&](const Combo& k) {
                std::uint16_t once = s.once, twice = s.twice;
                for (int q = 0; q < block_.size; ++q) {
                    if (k.cls[q] == kNoDigit) continue;
                    const auto b = static_cast<std::uint16_t>(1u << k.cls[q]);
                    twice |= once & b;
                    once |= b;
                }
                return std::popcount(twice);
            });
        case FilterRow::SumLastDigit:
            // Chosen by the last digit of the sum so far.
            return block_.sumLastDigitPasses[static_cast<std::size_t>(s.add[ASum] % 10)];
        case FilterRow::AcValue:
            return combosWithin(row, [&](const Combo& k) {
                std::uint16_t seen = s.seen, diffs = s.diffs;
                for (int q = 0; q < block_.size; ++q) {
                    if (k.cls[q] == kNoDigit) continue;
                    diffs |= diffTable_[static_cast<std::size_t>(k.cls[q] * 1024 + seen)];
                    seen |= static_cast<std::uint16_t>(1u << k.cls[q]);
                }
                return std::popcount(diffs);
            });
        default:
            return block_.all;
    }
}

// Orders the rows in force so that those that drop the most bets of a sample are tested first: a node is
// then mostly settled by its first test. A row that every bet passes is known from the root alone and is not
// sampled: with wide bounds the sample was half of the set-up a run spends on one thread.
void Engine::orderRowsBySelectivity() {
    const std::uint64_t samples = std::min<std::uint64_t>(total_, 256);
    std::uint32_t openAtRoot = 0;  // by row number: the ranks are still the row numbers here
    for (int n = 1; n <= FilterRowCount; ++n)
        if ((rowsInForce_ >> n) & 1) openAtRoot |= 1u << n;
    // Rows every bet passes are cleared here. A Fail is ignored; the constructor's judge of the
    // root settles that.
    judge(State{}, 0, openAtRoot);
    std::vector<std::pair<double, int>> rows;  // pass rate, row number
    for (int n = 1; n <= FilterRowCount; ++n)
        if ((rowsInForce_ >> n) & 1)
            rows.emplace_back((openAtRoot >> n) & 1 ? 0.0 : static_cast<double>(samples), n);
    std::vector<std::pair<double, int>*> sampled;
    for (auto& row : rows)
        if ((openAtRoot >> row.second) & 1) sampled.push_back(&row);
    std::uint64_t passing = sampled.empty() ? samples : 0;
    // A fixed seed makes the order and the estimate the same on every run of the same input.
    std::mt19937_64 random(12345);
    for (std::uint64_t i = 0; i < samples && !sampled.empty(); ++i) {
        State s;
        for (int p = 0; p < BetLength; ++p) {
            const Position& pos = positions_[p];
            State t;
            // A random place in each text, so a repeated character is drawn as often as it occurs.
            extend(s, pos.symbols[pos.symbolOf[random() % pos.symbolOf.size()]], t);
            s = t;
        }
        bool all = true;
        for (auto* row : sampled) {
            std::uint32_t open = 1u << row->second;
            // Each sampled row is judged alone at the leaf, where its value is exact.
            const bool passes = judge(s, BetLength, open) != Verdict::Fail;
            row->first += passes ? 1 : 0;
            all = all && passes;
        }
        passing += all ? 1 : 0;
    }
    // The pass rate is smoothed by one: a total of 1000000, 256 samples and 63 passing give
    // 1000000 × 64 / 257, about 249027.
    expectedKept_ =
        static_cast<double>(total_) * static_cast<double>(passing + 1) / static_cast<double>(samples + 1);
    // Ascending pass rate, with ties broken by row number.
    std::stable_sort(rows.begin(), rows.end());
    std::uint32_t ranked = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Ranks now run from 0 while row numbers start at 1; rowAtRank_ maps between them.
        rowAtRank_[r] = static_cast<FilterRow>(rows[r].second);
        ranked |= 1u << r;
    }
    rankedRows_ = ranked;
}

bool Engine::inBounds(FilterRow row, int v) const {
    return v >= lo_[filterRowNumber(row)] && v <= hi_[filterRowNumber(row)];
}

// Rows the root leaves open: only those need tables.
bool Engine::openAtRoot(FilterRow row) const {
    return ((rootOpen_ >> rankOf(row)) & 1) != 0;
}

template <class Test>
Mask Engine::combosWhere(Test&& test) const {
    Mask m;
    for (std::size_t i = 0; i < block_.combos.size(); ++i)
        if (test(block_.combos[i])) m.set(i);
    return m;
}

// Tables of the combinations whose term is at most v, for every v from the least term on.
template <class Term>
std::vector<Mask> Engine::atMostTables(Term&& term, int& least) const {
    int lo = INT32_MAX, hi = INT32_MIN;
    for (const Combo& k : block_.combos) {
        lo = std::min(lo, term(k));
        hi = std::max(hi, term(k));
    }
    least = lo;
    // One set per value, from the least term to the greatest.
    std::vector<Mask> table(static_cast<std::size_t>(hi - lo + 1));
    for (std::size_t i = 0; i < block_.combos.size(); ++i)
        table[static_cast<std::size_t>(term(block_.combos[i]) - lo)].set(i);
    // Turns each exact set into an at-most set: combination terms {2, 0, 1} give least 0 and
    // at-most sets {1}, {1, 2}, {0, 1, 2}.
    for (std::size_t v = 1; v < table.size(); ++v) table[v] |= table[v - 1];
    return table;
}

void Engine::buildBlock() {
    buildSumBounds();
    // Without a block, visit walks down to single bets.
    if (!chooseBlockPositions()) return;
    summariseCombos();
    buildBlockOrder();
    buildSumTables();
    buildRunTables();
    buildDigitTables();
}

// The additive rows as ranges of their sums.
void Engine::buildSumBounds() {
    for (const auto& [row, term] : kRowTerms) {
        if (term.kind != TermKind::Additive) continue;
        const int lo = lo_[filterRowNumber(row)], hi = hi_[filterRowNumber(row)];
        sumLo_[term.index] = lo;
        sumHi_[term.index] = hi;
        if (term.value == SumValue::LatestLengthLessSum) {  // the value is max(0, latest length - sum)
            // The value max(0, L - sum) lies in lo to hi exactly when the sum lies in L - hi to L
            // - lo, with no upper limit when lo <= 0 and never when hi < 0. Latest length 7 and
            // bounds 2 to 4 give sums 3 to 5. Half the int limits leave room for the subtraction
            // in passing.
            sumLo_[term.index] = hi < 0 ? INT32_MAX / 2 : latestLength_ - hi;
            sumHi_[term.index] = hi < 0 ? INT32_MIN / 2 : lo <= 0 ? INT32_MAX / 2 : latestLength_ - lo;
        } else if (term.value == SumValue::PositionsLessSum) {
            sumLo_[term.index] = BetLength - hi;
            sumHi_[term.index] = BetLength - lo;
        }
    }
}

// As many last positions as keep the block within 1024 combinations (and their bets within 8192).
bool Engine::chooseBlockPositions() {
    Block& block = block_;
    std::size_t combos = 1, bets = 1;
    // At most three positions, taken from the last backwards.
    while (block.size < 3) {
        const Position& pos = positions_[BetLength - 1 - block.size];
        if (combos * pos.symbols.size() > 1024 || bets * pos.symbolOf.size() > 8192) break;
        combos *= pos.symbols.size();
        bets *= pos.symbolOf.size();
        ++block.size;
    }
    if (block.size == 0) return false;
    block.usable = true;
    block.depth = BetLength - block.size;
    // The first combos bits, one per combination.
    block.all = Mask::first(combos);
    block.combos.resize(combos);
    return true;
}

// Every combination's summary, in symbol order.
void Engine::summariseCombos() {
    Block& block = block_;
    for (std::size_t i = 0; i < block.combos.size(); ++i) {
        Combo& k = block.combos[i];
        std::size_t rest = i;
        std::array<const Symbol*, 3> y{};
        // Combination i is a mixed-radix number in the symbol counts, with the last block position
        // least significant.
        for (int q = block.size - 1; q >= 0; --q) {
            const Position& pos = positions_[block.depth + q];
            y[q] = &pos.symbols[rest % pos.symbols.size()];
            rest /= pos.symbols.size();
        }
        k.maxCh = y[0]->ch;
        k.minCh = y[0]->ch;
        // lead counts how far a run reaching into the block continues from its first position, and
        // inner is the longest run inside it. leadSame and innerSame do the same for a repeated
        // digit; leadSame starts only on a digit.
        std::array<bool, RunClassCount> leading{};
        leading.fill(true);
        std::array<std::uint8_t, RunClassCount> current{};
        bool leadingSame = y[0]->cls < kNoDigit;
        std::uint8_t same = 0;
        for (int q = 0; q < block.size; ++q) {
            const Symbol& x = *y[q];
            k.code += x.code;
            k.cls[q] = x.cls;
            for (int a = 0; a < AdditiveCount; ++a) k.add[a] += x.add[a];
            if (q > 0)
                for (int p = 0; p < PairCount; ++p) k.innerPairs[p] += pairTerm(y[q - 1]->cls, x.cls, p);
            for (int r = 0; r < RunClassCount; ++r) {
                const bool in = inRunClass(r, x.cls);
                current[r] = in ? static_cast<std::uint8_t>(current[r] + 1) : 0;
                k.inner[r] = std::max(k.inner[r], current[r]);
                leading[r] = leading[r] && in;
                if (leading[r]) ++k.lead[r];
            }
            same = x.cls < kNoDigit
                       ? static_cast<std::uint8_t>(q > 0 && y[q - 1]->cls == x.cls ? same + 1 : 1)
                       : 0;
            k.innerSame = std::max(k.innerSame, same);
            leadingSame = leadingSame && x.cls == y[0]->cls;
            if (leadingSame) ++k.leadSame;
            k.maxCh = std::max(k.maxCh, x.ch);
            k.minCh = std::min(k.minCh, x.ch);
            k.banker |= x.bankerBit;
        }
    }
}

// Enumeration order: the symbol order when every text of the block ascends without repeats.
void Engine::buildBlockOrder() {
    Block& block = block_;
    block.inSymbolOrder = true;
    for (int q = block.depth; q < BetLength; ++q) {
        const auto& of = positions_[q].symbolOf;
        // Symbol order holds when every text's symbolOf is the identity, that is, when the text is
        // its own alphabet.
        for (std::size_t i = 0; i < of.size(); ++i) block.inSymbolOrder = block.inSymbolOrder && of[i] == i;
    }
    if (block.inSymbolOrder) return;
    // Otherwise the combination indices are listed in text order, repeats included: block texts
    // "31" and "5" give {1, 0}.
    std::vector<std::uint16_t> order{0};
    for (int q = block.depth; q < BetLength; ++q) {
        std::vector<std::uint16_t> next;
        for (std::uint16_t prefix : order)
            for (std::uint32_t y : positions_[q].symbolOf)
                next.push_back(static_cast<std::uint16_t>(prefix * positions_[q].symbols.size() + y));
        order.swap(next);
    }
    block.textOrder = std::move(order);
}

// The at-most tables of the additive and the pair rows.
void Engine::buildSumTables() {
    Block& block = block_;
    for (const auto& [row, term] : kRowTerms) {
        // Only rows left open at the root ever reach passing.
        if (!openAtRoot(row)) continue;
        const int t = term.index;
        if (term.kind == TermKind::Additive)
            block.addAtMost[t] = atMostTables([t](const Combo& k) { return k.add[t]; }, block.addLeast[t]);
        if (term.kind == TermKind::Pair)
            for (int prev = 0; prev < kClasses; ++prev)
                block.pairAtMost[t][prev] = atMostTables(
                    [t, prev](const Combo& k) { return pairTerm(prev, k.cls[0], t) + k.innerPairs[t]; },
                    block.pairLeast[t][prev]);
    }
}

// The run rows and the longest repeat, by current run and longest run so far.
void Engine::buildRunTables() {
    Block& block = block_;
    for (const auto& [row, term] : kRowTerms) {
        if (term.kind != TermKind::Run || !openAtRoot(row)) continue;
        auto& table = block.byRun[static_cast<std::size_t>(filterRowNumber(row))];
        // 64 entries indexed by runIndex, for current runs up to the longest and longest runs up
        // to the block depth.
        table.assign(64, Mask{});
        const int r = term.index;
        for (int cur = 0; cur <= block.depth; ++cur)
            for (int longest = cur; longest <= block.depth; ++longest)
                table[Block::runIndex(cur, longest)] = combosWhere([&, row = row](const Combo& k) {
                    // The longest run once the combination is added: the longest so far, the
                    // current run carried through the combination's lead, or its inner run.
                    return inBounds(row, std::max({longest, cur + k.lead[r], int{k.inner[r]}}));
                });
    }
    if (!openAtRoot(FilterRow::LongestRepeat)) return;
    block.byRepeat.assign(kClasses * 64, Mask{});
    for (int prev = 0; prev < kClasses; ++prev)
        for (int cur = 0; cur <= block.depth; ++cur)
            for (int longest = cur; longest <= block.depth; ++longest)
                block.byRepeat[Block::repeatIndex(prev, cur, longest)] = combosWhere([&](const Combo& k) {
                    // The current repeat carries on only when the combination starts with the same
                    // digit.
                    const int continued = prev < kNoDigit && k.cls[0] == prev ? cur + k.leadSame : 0;
                    return inBounds(FilterRow::LongestRepeat,
                                    std::max({longest, continued, int{k.innerSame}}));
                });
}

// The rows that read the digits found so far: span, last digit and parity of the sum, banker characters.
void Engine::buildDigitTables() {
    Block& block = block_;
    if (openAtRoot(FilterRow::Span))
        for (int high = 0; high < 10; ++high)
            for (int low = 0; low <= high; ++low)
                block.spanPasses[high][low] = combosWhere([&](const Combo& k) {
                    const char16_t hi = std::max<char16_t>(u'0' + high, k.maxCh);
                    const char16_t lo = std::min<char16_t>(u'0' + low, k.minCh);
                    return inBounds(FilterRow::Span,
                                    classOf(hi) < kNoDigit && classOf(lo) < kNoDigit ? hi - lo : 0);
                });
    if (openAtRoot(FilterRow::SumLastDigit))
        for (int digit = 0; digit < 10; ++digit)
            block.sumLastDigitPasses[digit] = combosWhere([&](const Combo& k) {
                return inBounds(FilterRow::SumLastDigit, (digit + k.add[ASum]) % 10);
            });
    if (openAtRoot(FilterRow::DigitSumParity))
        for (int parity = 0; parity < 2; ++parity)
            block.parityPasses[parity] =
                combosWhere([&](const Combo& k) { return (parity + k.add[ASum]) % 2 == wantedParity_; });
    if (openAtRoot(FilterRow::BankerDigits)) {
        block.bankerPasses.assign(128, Mask{});
        // Every set of seven banker bits, as ownPassing reads s.banker.
        for (unsigned found = 0; found < 128; ++found)
            block.bankerPasses[found] = combosWhere(
                [&](const Combo& k) { return ((found | k.banker) & bankerFull_) == bankerFull_; });
    }
}

void Engine::chooseSplit(std::uint64_t wantedTasks) {
    splitDepth_ = 0;
    taskCount_ = 1;
    const int deepest = block_.usable ? block_.depth : BetLength - 1;
    while (splitDepth_ < deepest && taskCount_ < wantedTasks) taskCount_ *= texts_[splitDepth_++].size();
    // Bet order needs its own tail only when found order is not text order.
    if (!inTextOrder_) buildBetOrderTail();
}

std::uint32_t Engine::taskCode(std::uint64_t task) const {
    std::uint32_t code = 0;
    // The task number is a mixed-radix number in the text lengths of the split positions, with the
    // last position least significant.
    for (int p = splitDepth_ - 1; p >= 0; --p) {
        const Position& pos = positions_[p];
        code += pos.symbols[pos.symbolOf[task % texts_[p].size()]].code;
        task /= texts_[p].size();
    }
    return code;
}

TaskPart Engine::runTask(std::uint64_t task, std::size_t worker, WorkerOutput& output,
                         std::atomic<std::uint64_t>& done) const {
    Progress progress{done};
    // The Sink records where this task's segments begin, so its part can be found in the shared
    // output.
    Sink out{output, output.segments.size()};
    const auto finish = [&] {
        progress.flush();
        return TaskPart{worker, out.segmentBegin, output.segments.size(), out.count};
    };
    std::array<std::size_t, BetLength> index{};
    for (int p = splitDepth_ - 1; p >= 0; --p) {
        index[p] = task % texts_[p].size();
        task /= texts_[p].size();
    }
    State s;
    std::uint32_t open = rootOpen_;
    ExcludedStretch excluded{0, excluded_.size()};
    for (int d = 0; d < splitDepth_; ++d) {
        State t;
        extend(s, positions_[d].symbols[positions_[d].symbolOf[index[d]]], t);
        // A prefix that fails drops every bet of the task at once.
        if (judge(t, d + 1, open) == Verdict::Fail) {
            progress.add(subtreeSize_[splitDepth_]);
            return finish();
        }
        excluded = excludedBelow(excluded, t.code, d + 1);
        s = t;
    }
    // Nothing is left to test, so the task's whole subtree is one segment.
    if (open == 0 && excluded.empty()) {
        keepSubtree(splitDepth_, s.code, out);
        progress.add(subtreeSize_[splitDepth_]);
    } else {
        visit(splitDepth_, s, open, excluded, out, progress);
    }
    return finish();
}

}  // namespace filtering
