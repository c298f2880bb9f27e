#include <gtest/gtest.h>

#include "analysis/OmissionGrid.h"

namespace {

// The worked example, oldest first.
const std::vector<Draw> kDraws{{2005001, "0123456"}, {2005002, "0123457"}, {2005003, "9123456"}};

// A row's 70 cells written out by position, "*" for the drawn digit's ball.
QStringList cellTexts(const OmissionGridRow& row) {
    QStringList positions;
    for (int p = 1; p <= 7; ++p) {
        QString text;
        for (int d = 0; d <= 9; ++d)
            text += row.isDrawn(p, d) ? QStringLiteral("*") : QString::number(row.cell(p, d));
        positions << text;
    }
    return positions;
}

}  // namespace

TEST(OmissionGridTest, EveryCellOfTheWorkedExample) {
    const auto rows = buildOmissionGrid(kDraws);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].issue, 2005003);
    EXPECT_EQ(rows[0].total, 3);  // position 1 adds 2, position 7 adds 1
    EXPECT_EQ(rows[1].total, 1);
    EXPECT_EQ(rows[2].total, 0);
    EXPECT_EQ(cellTexts(rows[2]), (QStringList{"*111111111", "1*11111111", "11*1111111", "111*111111",
                                               "1111*11111", "11111*1111", "111111*111"}));
    EXPECT_EQ(cellTexts(rows[1]), (QStringList{"*222222222", "2*22222222", "22*2222222", "222*222222",
                                               "2222*22222", "22222*2222", "2222221*22"}));
    EXPECT_EQ(cellTexts(rows[0]), (QStringList{"133333333*", "3*33333333", "33*3333333", "333*333333",
                                               "3333*33333", "33333*3333", "333333*133"}));
}

TEST(OmissionGridTest, CountsStartAtTheOldestDrawOnShow) {
    // The same newest draw, once after a long absence of digit 9 at position 1 and once with the range
    // starting just before it.
    std::vector<Draw> longer;
    for (int i = 1; i <= 5; ++i) longer.push_back({2005000 + i, "0000000"});
    longer.push_back({2005006, "9000000"});
    const std::vector<Draw> shorter(longer.end() - 2, longer.end());
    EXPECT_EQ(buildOmissionGrid(longer).front().total, 5);
    EXPECT_EQ(buildOmissionGrid(shorter).front().total, 1);
    EXPECT_EQ(buildOmissionGrid(longer).front().cell(1, 0), 1);
    EXPECT_EQ(buildOmissionGrid(longer).front().cell(2, 5), 6);
}

TEST(OmissionGridTest, PositionsWithoutADigitCountAsZero) {
    const auto rows = buildOmissionGrid({{2005001, "1234567"}, {2005002, " 12x4"}});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].number, "12x4");  // shown trimmed, read as stored
    for (const int p : {1, 4, 6, 7}) EXPECT_TRUE(rows[0].isDrawn(p, 0)) << p;
    EXPECT_TRUE(rows[0].isDrawn(2, 1));
    EXPECT_TRUE(rows[0].isDrawn(3, 2));
    EXPECT_TRUE(rows[0].isDrawn(5, 4));
    EXPECT_EQ(rows[0].total, 7);  // every position's digit is one it did not hold in the draw before
}

TEST(OmissionGridTest, HasNoLimitOnTheNumberOfDraws) {
    std::vector<Draw> draws;
    for (int i = 0; i < 6000; ++i) draws.push_back({2000000 + i, "1111111"});
    const auto rows = buildOmissionGrid(draws);
    ASSERT_EQ(rows.size(), 6000u);
    EXPECT_EQ(rows.front().cell(4, 0), 6000);
    EXPECT_EQ(rows.front().total, 0);
    EXPECT_TRUE(buildOmissionGrid({}).empty());
}

TEST(OmissionGridTest, BallColoursFollowThePosition) {
    const QString expected[] = {"c", "d", "y", "c", "d", "y", "c"};
    for (int p = 1; p <= 7; ++p) EXPECT_EQ(QString(ballColourLetter(p)), expected[p - 1]) << p;
    EXPECT_EQ(ballKey(1, 5), "c5");
    EXPECT_EQ(ballKey(3, 0), "y0");
    EXPECT_EQ(ballKey(5, 9), "d9");
}
