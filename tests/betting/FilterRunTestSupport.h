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
