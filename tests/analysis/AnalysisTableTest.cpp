/*
 * Checks the two analysis tables built from a list of draws given oldest first. The checks cover
 * the column captions and the rows, which come out newest first with each draw set against the one
 * before it in the range. They also cover the empty and one-draw cases, and that the drawn-number
 * cell, like the omission grid's, loses only the spaces at its ends.
 */
#include <gtest/gtest.h>

#include "analysis/AnalysisTable.h"
#include "analysis/OmissionGrid.h"

namespace {

QStringList captionsOf(const std::vector<TableColumn>& columns) {
    QStringList captions;
    for (const TableColumn& c : columns) captions << c.caption;
    return captions;
}

// Oldest first. The first two are the worked example; the third was worked out by hand against the second.
const std::vector<Draw> kDraws{{2005001, "5556789"}, {2005002, "0123456"}, {2005003, "9990000"}};

}  // namespace

TEST(AnalysisTableTest, PatternRowsNewestFirstAgainstThePreviousDrawOfTheRange) {
    const AnalysisTable table = buildAnalysisTable(AnalysisTableKind::PatternTable, kDraws);
    EXPECT_EQ(captionsOf(table.columns),
              (QStringList{"期号", "开奖结果", "新码", "孤码", "左斜", "右斜", "斜码", "小码", "大码",
                           "合分值", "最大号码连续", "最大大号连续", "最大小号连续"}));
    EXPECT_EQ(table.columns[12].widthTwips, 1255);
    ASSERT_EQ(table.rows.size(), 3u);
    // The newest draw, 9990000, comes first. Cells 7 and 8 count its four 0s and three 9s, and
    // cell 9 is the sum 27. Its runs are 4 equal digits, 3 nines and 4 zeros.
    EXPECT_EQ(table.rows[0],
              (QStringList{"2005003", "9990000", "3", "3", "4", "0", "4", "4", "3", "27", "4", "3", "4"}));
    EXPECT_EQ(table.rows[1],
              (QStringList{"2005002", "0123456", "5", "4", "3", "1", "3", "5", "2", "21", "1", "2", "5"}));
    // The oldest draw of the range has no previous draw.
    EXPECT_EQ(table.rows[2],
              (QStringList{"2005001", "5556789", "0", "0", "0", "0", "0", "0", "7", "45", "3", "7", "0"}));
}

TEST(AnalysisTableTest, ParityRows) {
    const AnalysisTable table = buildAnalysisTable(AnalysisTableKind::ParityTable, kDraws);
    EXPECT_EQ(captionsOf(table.columns),
              (QStringList{"期号", "开奖结果", "奇码", "偶码", "奇偶形态", "奇码和", "偶码和", "最大奇号连续",
                           "最大偶号连续", "质号个数", "最大质号连续"}));
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_EQ(table.rows[0],
              (QStringList{"2005003", "9990000", "3", "4", "1110000", "27", "0", "3", "4", "0", "0"}));
    // For 0123456, the odd digits 1, 3 and 5 give 3 with sum 9, and the even digits 0, 2, 4 and 6
    // give 4 with sum 12. The shape marks odd places with 1 (0101010). The primes 2, 3 and 5
    // number 3, and 2 then 3 is their longest run.
    EXPECT_EQ(table.rows[1],
              (QStringList{"2005002", "0123456", "3", "4", "0101010", "9", "12", "1", "1", "3", "2"}));
    EXPECT_EQ(table.rows[2],
              (QStringList{"2005001", "5556789", "5", "2", "1110101", "31", "14", "3", "1", "4", "3"}));
}

TEST(AnalysisTableTest, OneDrawAndNoDraws) {
    const AnalysisTable one = buildAnalysisTable(AnalysisTableKind::PatternTable, {{2005009, " 0123456 "}});
    ASSERT_EQ(one.rows.size(), 1u);
    // With no draw before it, the comparison cells after the number are all 0, and the stored
    // blanks around the number are gone.
    EXPECT_EQ(one.rows[0].mid(1, 6), (QStringList{"0123456", "0", "0", "0", "0", "0"}));

    for (const auto kind : {AnalysisTableKind::PatternTable, AnalysisTableKind::ParityTable}) {
        const AnalysisTable none = buildAnalysisTable(kind, {});
        EXPECT_TRUE(none.rows.empty());
        // The header is built even when no row exists.
        EXPECT_EQ(none.columns.size(), kind == AnalysisTableKind::PatternTable ? 13u : 11u);
    }
}

TEST(AnalysisTableTest, EmptyDrawnNumberLeavesIndicatorCellsEmpty) {
    const AnalysisTable table = buildAnalysisTable(AnalysisTableKind::ParityTable, {{2005001, ""}});
    ASSERT_EQ(table.rows.size(), 1u);
    EXPECT_EQ(table.rows[0][0], "2005001");
    // Cell 4 is the odd–even shape, which has no digits to mark; the issue still fills cell 0.
    EXPECT_EQ(table.rows[0][4], "");
}

TEST(AnalysisTableTest, DrawnNumberColumnsLoseOnlyTheBlanksAtItsEnds) {
    // Only the space character is dropped from the ends. A tab, a newline, an ideographic space or
    // a no-break space stays, as does an inner space, and a number made only of spaces becomes an
    // empty text.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("  1234567 "), QStringLiteral("1234567")},
        {QStringLiteral("\t1234567"), QStringLiteral("\t1234567")},
        {QStringLiteral(" 1234567\t "), QStringLiteral("1234567\t")},
        {QStringLiteral("\u30001234567\u00a0"), QStringLiteral("\u30001234567\u00a0")},
        {QStringLiteral("123 4567\n"), QStringLiteral("123 4567\n")},
        {QStringLiteral("   "), QString()},
    };
    for (const auto& [stored, shown] : cases) {
        SCOPED_TRACE(stored.toStdString());
        const std::vector<Draw> draws{{2005001, stored}};
        for (const AnalysisTableKind kind : {AnalysisTableKind::PatternTable, AnalysisTableKind::ParityTable})
            EXPECT_EQ(buildAnalysisTable(kind, draws).rows.at(0).at(1).toStdString(), shown.toStdString());
        // The omission grid shows the number the same way as both tables.
        EXPECT_EQ(buildOmissionGrid(draws).at(0).number.toStdString(), shown.toStdString());
    }
}
