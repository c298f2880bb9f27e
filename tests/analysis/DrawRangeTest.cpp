/*
 * Checks reading the latest 50, 100 or 200 draws, or all of them, for one lottery from a database
 * file. The rows must come oldest first, with other lotteries left out. A repeated issue is
 * counted by rows, All has no 16-bit cap, and a missing file gives nothing.
 */
#include <gtest/gtest.h>

#include "analysis/DrawRange.h"
#include "support/DrawFixture.h"
#include "support/TempProgramFolder.h"

namespace {

// One expectation: the range, how many draws are stored, how many rows come back, and the first
// and last issue.
struct RangeCase {
    DrawRange range;
    int draws;
    size_t rows;
    qint64 oldest;
    qint64 newest;
};

}  // namespace

TEST(DrawRangeTest, RangeTexts) {
    EXPECT_EQ(drawRangeText(DrawRange::Latest50), "50");
    EXPECT_EQ(drawRangeText(DrawRange::Latest100), "100");
    EXPECT_EQ(drawRangeText(DrawRange::Latest200), "200");
    EXPECT_EQ(drawRangeText(DrawRange::All), "*");
}

TEST(DrawRangeTest, LatestDrawsOfOneLotteryOldestFirst) {
    // Thirty draws fit every range. Of 150, Latest50 starts at issue 2005101 (150 − 50 + 1 past
    // 2005000), and Latest200 returns them all.
    const RangeCase cases[] = {
        {DrawRange::Latest50, 30, 30, 2005001, 2005030},
        {DrawRange::Latest100, 30, 30, 2005001, 2005030},
        {DrawRange::Latest200, 30, 30, 2005001, 2005030},
        {DrawRange::All, 30, 30, 2005001, 2005030},
        {DrawRange::Latest50, 150, 50, 2005101, 2005150},
        {DrawRange::Latest100, 150, 100, 2005051, 2005150},
        {DrawRange::Latest200, 150, 150, 2005001, 2005150},
        {DrawRange::All, 150, 150, 2005001, 2005150},
    };
    for (const int draws : {30, 150}) {
        TempProgramFolder folder;
        addDraws(folder.databasePath(), 229, numberedDraws(draws));
        // Issue 2005999 of lottery 58 is newer than any of lottery 229's, so a range that ignored
        // the lottery would pick it up.
        folder.addDraw(58, 2005999, "9999999");  // another lottery, newest of all
        const DrawDatabase database(folder.databasePath());
        for (const RangeCase& c : cases) {
            if (c.draws != draws) continue;
            SCOPED_TRACE(drawRangeText(c.range).toStdString() + " of " + std::to_string(draws));
            const auto rows = readDrawRange(database, 229, c.range);
            ASSERT_EQ(rows.size(), c.rows);
            EXPECT_EQ(rows.front().issue, c.oldest);
            EXPECT_EQ(rows.back().issue, c.newest);
            EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(),
                                       [](const Draw& a, const Draw& b) { return a.issue < b.issue; }));
            for (const Draw& d : rows)
                EXPECT_EQ(d.number, numberOfSerial(static_cast<int>(d.issue - 2005000)));
        }
    }
}

TEST(DrawRangeTest, LatestNAreAtMostNRowsWithAnIssueStoredTwiceAtTheCut) {
    const std::pair<DrawRange, int> ranges[] = {
        {DrawRange::Latest50, 50}, {DrawRange::Latest100, 100}, {DrawRange::Latest200, 200}};
    for (const auto& [range, n] : ranges) {
        SCOPED_TRACE(drawRangeText(range).toStdString());
        TempProgramFolder folder;
        folder.exec("DROP INDEX lishi_typeid_k_no");  // a file without the unique index
        addDraws(folder.databasePath(), 229, numberedDraws(n));
        folder.addDraw(229, 2005001, "9999999");  // the oldest issue once more: n + 1 rows
        const DrawDatabase database(folder.databasePath());
        const auto rows = readDrawRange(database, 229, range);
        // Latest N counts rows, not issues. Of the n + 1 rows, only the first-stored row of issue
        // 2005001 falls away, while All keeps both.
        ASSERT_EQ(rows.size(), static_cast<size_t>(n));
        EXPECT_EQ(rows.front(), (Draw{2005001, "9999999"}));  // the later of the two rows
        EXPECT_EQ(rows[1].issue, 2005002);
        EXPECT_EQ(rows.back().issue, 2005000 + n);
        EXPECT_EQ(readDrawRange(database, 229, DrawRange::All).size(), static_cast<size_t>(n + 1));
    }
}

TEST(DrawRangeTest, AllIsNotCappedAt32767Draws) {
    TempProgramFolder folder;
    addDraws(folder.databasePath(), 229, numberedDraws(33000));
    // 33000 is more than 32767, the largest 16-bit signed value.
    EXPECT_EQ(readDrawRange(DrawDatabase(folder.databasePath()), 229, DrawRange::All).size(), 33000u);
}

TEST(DrawRangeTest, WithoutDatabaseEveryRangeIsEmpty) {
    TempProgramFolder folder(TempProgramFolder::Database::Missing);
    for (const DrawRange range :
         {DrawRange::Latest50, DrawRange::Latest100, DrawRange::Latest200, DrawRange::All})
        EXPECT_TRUE(readDrawRange(DrawDatabase(folder.databasePath()), 229, range).empty());
}
