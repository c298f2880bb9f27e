/*
 * Checks FunyilouOf, which turns a list of drawn numbers, oldest first, into 70 counters. Each
 * counter holds how many draws ago a digit last stood at one of seven positions. It also checks
 * FunYL, which adds up the counters that a bet's digits select. FunNumCold2Of is checked on small
 * hand-made draw lists.
 */
#include <string>

#include "IndicatorTesting.h"

namespace {

// Cell 10 times (position - 1) + digit holds that digit's counter at that position, with positions
// counted from 1.
std::array<int, 10> cellsOfPosition(const PositionOmission& omission, int position) {
    std::array<int, 10> cells{};
    for (int d = 0; d <= 9; ++d) cells[d] = omission.cells[10 * (position - 1) + d];
    return cells;
}

std::u16string sevenTimes(int digit) {
    return std::u16string(7, char16_t(u'0' + digit));
}

}  // namespace

TEST(PositionOmission, CountsDrawsSinceEachDigitStoodThere) {
    // The last draw is the latest. At position 1 the 9 of "9876543" is 0, the 0 drawn one and two
    // draws before is 1, and digits never drawn read 3, the number of draws.
    const PositionOmission omission = FunyilouOf({u"0123456", u"0000000", u"9876543"});
    EXPECT_EQ(cellsOfPosition(omission, 1), (std::array<int, 10>{1, 3, 3, 3, 3, 3, 3, 3, 3, 0}));
    EXPECT_EQ(cellsOfPosition(omission, 2), (std::array<int, 10>{1, 2, 3, 3, 3, 3, 3, 3, 0, 3}));
    EXPECT_EQ(cellsOfPosition(omission, 7), (std::array<int, 10>{1, 3, 3, 0, 3, 3, 2, 3, 3, 3}));

    // For "01x3456", position 3 would have added the counter of 2, which is 2 because "0123456"
    // was two draws ago.
    const std::pair<std::u16string, int> totals[] = {
        {u"0123456", 13},     {u"9876543", 0}, {u"1111111", 20}, {u"", 0},
        {u"01234567", 13},     // nothing past position 7
        {u"01x3456", 13 - 2},  // a letter adds nothing, not the cell of 0
    };
    for (const auto& [bet, total] : totals) {
        TRACE_CASE(bet);
        EXPECT_EQ(FunYL(bet, omission), N(total));
    }
}

TEST(PositionOmission, OneDrawLeavesOneZeroPerPosition) {
    const PositionOmission omission = FunyilouOf({u"0123456"});
    for (int p = 1; p <= 7; ++p) {
        std::array<int, 10> expected;
        expected.fill(1);
        expected[p - 1] = 0;
        EXPECT_EQ(cellsOfPosition(omission, p), expected) << "position " << p;
    }
}

TEST(PositionOmission, NoDrawGivesZeros) {
    const PositionOmission omission = FunyilouOf({});
    EXPECT_EQ(omission, PositionOmission{});
    EXPECT_EQ(FunYL(u"0123456", omission), N(0));
}

TEST(PositionOmission, ShortLongAndOddDrawnNumbers) {
    // Positions that a draw does not fill with a digit start afresh.
    PositionOmission omission = FunyilouOf({u"1111111", u"1111111", u"12345"});
    // Position 5 saw 1, 1 and 5, so the 5 is 0, the 1 from one draw back is 1, and the rest are 3.
    // Positions 6 and 7 are not filled by "12345" and reset to zero.
    EXPECT_EQ(cellsOfPosition(omission, 5), (std::array<int, 10>{3, 1, 3, 3, 3, 0, 3, 3, 3, 3}));
    EXPECT_EQ(cellsOfPosition(omission, 6), (std::array<int, 10>{}));
    EXPECT_EQ(cellsOfPosition(omission, 7), (std::array<int, 10>{}));

    omission = FunyilouOf({u"2222222", u"12x4567"});
    EXPECT_EQ(cellsOfPosition(omission, 3), (std::array<int, 10>{}));
    // Position 4 saw 2 and then 4, so the 2 is one draw back.
    EXPECT_EQ(cellsOfPosition(omission, 4)[2], 1);

    EXPECT_EQ(FunyilouOf({u"012345678"}), FunyilouOf({u"0123456"}));
    // An empty latest draw resets every position.
    EXPECT_EQ(FunyilouOf({u"5555555", u""}), PositionOmission{});
}

TEST(PositionOmission, OnlyTheLatestHundredCount) {
    // 50 old draws of 0s, then 100 of 9s: the 0s lie outside the window and read as 100.
    std::vector<std::u16string> draws(50, sevenTimes(0));
    draws.insert(draws.end(), 100, sevenTimes(9));
    const PositionOmission omission = FunyilouOf(draws);
    for (int p = 1; p <= 7; ++p) {
        std::array<int, 10> expected;
        expected.fill(100);
        expected[9] = 0;
        EXPECT_EQ(cellsOfPosition(omission, p), expected) << "position " << p;
    }
    // Seven positions each add 100.
    EXPECT_EQ(FunYL(u"0000000", omission), N(700));
    EXPECT_EQ(omission, FunyilouOf(std::vector<std::u16string>(draws.end() - 100, draws.end())));
}

TEST(PositionOmission, ClassesOfTheOldestDraws) {
    const std::vector<std::u16string> seven{u"0123456", u"0000000", u"9876543", u"0111111",
                                            u"1200000", u"0020000", u"5555555"};
    EXPECT_EQ(FunNumCold2Of(u"012", seven), T(u"211"));
    EXPECT_EQ(FunNumCold2Of(u"", seven), T(u"000"));
    EXPECT_EQ(FunNumCold2Of(u"5", seven), T(u"000"));  // only one draw has 5 at position 1
    EXPECT_EQ(FunNumCold2Of(u"012", {u"0999999", u"0888888"}), T(u"100"));
    EXPECT_EQ(FunNumCold2Of(u"012", {}), T(u"000"));

    // Beyond the end of both texts the two count as equal.
    EXPECT_EQ(FunNumCold2Of(u"0", {u"0", u"0", u"0"}), T(u"222"));
    EXPECT_EQ(FunNumCold2Of(u"01", {u"0", u"0"}), T(u"101"));

    // Only the first seven draws given count.
    std::vector<std::u16string> nine(7, u"9999999");
    nine.insert(nine.end(), 2, u"0000000");
    // The 0s are the eighth and ninth draws, so only the 9s are seen and "000" results.
    EXPECT_EQ(FunNumCold2Of(u"000", nine), T(u"000"));
}
