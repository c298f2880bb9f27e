#pragma once

#include <gtest/gtest.h>

#include "betting/FilterRun.h"

// Every row unticked: the run then keeps every bet.
inline FilterSettings noConditions() {
    FilterSettings s;
    for (FilterCondition& c : s.rows) c.enabled = false;
    return s;
}

inline FilterRunInput inputFor(const std::array<const char16_t*, 7>& texts, const FilterSettings& settings) {
    FilterRunInput input;
    for (int p = 0; p < 7; ++p) input.positions[p] = QString::fromUtf16(texts[p]);
    input.settings = settings;
    return input;
}

// Rows that keep some bets of a task and drop others: digit sums from lowestDigitSum to 40 and two to six
// digits new to the latest draw 2381150; and the exclusion row over issues 1 to 3, which hold drawn.
inline void filterSome(FilterRunInput& input, const QString& lowestDigitSum,
                       std::vector<std::u16string> drawn) {
    input.latestDraw = QStringLiteral("2381150");
    input.settings[FilterRow::DigitSum] = {true, lowestDigitSum, QStringLiteral("40")};
    input.settings[FilterRow::NewCount] = {true, QStringLiteral("2"), QStringLiteral("6")};
    input.settings.setExclusionIssues(QStringLiteral("1"), QStringLiteral("3"));
    input.settings[FilterRow::DrawnNumberExclusion].enabled = true;
    input.drawnNumbersInRange = [drawn = std::move(drawn)](std::int64_t, std::int64_t) { return drawn; };
}

// Small runs that reach every path of the split and the pool once their spread (threads and tasks) is fixed:
// the texts of the whole-task cases are laid out so that positions lie between the split and the listed tail
// (above 8192 bets the tail stops short of the first positions), whole tasks of repeated characters are
// written in bet order with several places per bet, tasks of equal first characters are run once and sorted
// together, and threads take shares from each other.
struct SpreadCase {
    const char* name;
    std::array<const char16_t*, 7> texts;
    bool filtered;  // by rows that keep some bets of a task and drop others (filterSome)

    FilterRunInput input() const {
        FilterRunInput in = inputFor(texts, noConditions());
        if (filtered)
            filterSome(in, QStringLiteral("20"),
                       {u"9097990", u"5297540", u"0000000", u"9887776", u"1234567"});
        return in;
    }
};

inline const SpreadCase kSpreadCases[] = {
    {"in order, every bet kept",
     {u"01", u"89", u"0123456789", u"0123456789", u"0123456789", u"0123456789", u"01"},
     false},
    {"in order, filtered", {u"01", u"345", u"0123456789", u"0123456789", u"13579", u"0246", u"012"}, true},
    {"out of order, every bet kept",
     {u"98", u"10", u"9876543210", u"9876543210", u"9876543210", u"9876543210", u"98"},
     false},
    {"repeated, every bet kept",
     {u"5505", u"210", u"73777", u"9876543210", u"0123456789", u"9988", u"10"},
     false},
    {"repeated, filtered", {u"5505", u"210", u"73777", u"9876543210", u"0123456789", u"9988", u"10"}, true},
};

inline std::vector<QString> betTexts(const BetList& bets) {
    std::vector<QString> texts;
    for (std::size_t i = 0; i < bets.size(); ++i) texts.push_back(bets.betText(i));
    return texts;
}

inline std::vector<std::uint32_t> runningNumbers(const BetList& bets) {
    std::vector<std::uint32_t> numbers;
    for (std::size_t i = 0; i < bets.size(); ++i) numbers.push_back(bets.runningNumber(i));
    return numbers;
}

// The same bets, running numbers and totals.
inline void expectSameRun(const FilterRunResult& fast, const FilterRunResult& literal) {
    EXPECT_EQ(fast.total, literal.total);
    EXPECT_EQ(fast.kept, literal.kept);
    ASSERT_EQ(fast.bets.size(), literal.bets.size());
    for (std::size_t i = 0; i < fast.bets.size(); ++i) {
        ASSERT_EQ(fast.bets.betString(i), literal.bets.betString(i)) << "row " << i;
        ASSERT_EQ(fast.bets.runningNumber(i), literal.bets.runningNumber(i)) << "row " << i;
    }
}
