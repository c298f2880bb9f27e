/*
 * Checks DrawDatabase's reads and writes of the lishi table in a TempProgramFolder's database.
 * Every query is limited to one lottery's typeid and ordered by issue, and numbers come back as
 * whole text with leading zeros. A save changes an existing issue in place, and a missing,
 * unreadable or tableless file reads as empty and fails every write. Rows go in through
 * folder.addDraw or raw SQL through folder.exec. That lets tests also store what DrawDatabase
 * itself would not: a repeated issue, a NULL number, or an issue that is no whole number.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>

#include "records/DrawDatabase.h"
#include "support/TempProgramFolder.h"

namespace {

class DrawDatabaseTest : public ::testing::Test {
protected:
    TempProgramFolder folder;
    // folder is declared before db, so it exists when db is built from its path.
    DrawDatabase db{folder.databasePath()};
};

// Keeps only the issues, in list order, so tests can compare orders without the numbers.
std::vector<qint64> issuesOf(const std::vector<Draw>& draws) {
    std::vector<qint64> issues;
    for (const Draw& d : draws) issues.push_back(d.issue);
    return issues;
}

}  // namespace

TEST_F(DrawDatabaseTest, LotteryWithoutDrawsReadsEmpty) {
    // Another lottery holds a draw, so the empty reads below come from the typeid filter and not
    // from an empty table.
    folder.addDraw(58, 2005001, "1234567");
    EXPECT_TRUE(db.ListDraws(229).empty());
    EXPECT_TRUE(db.ListLatestDraws(229, 100).empty());
    EXPECT_FALSE(db.FindLatestDraw(229).has_value());
    // Without a latest draw there is no next issue: an empty string, not "1".
    EXPECT_EQ(db.NextIssue(229), QString());
    EXPECT_TRUE(db.ListIssues(229, DrawDatabase::Order::Ascending).empty());
}

TEST_F(DrawDatabaseTest, ReadsSelectOneLotteryInIssueOrder) {
    // Inserted from 30 down to 1, so ascending results prove sorting rather than insertion order.
    // Each number is the serial padded to seven digits, e.g. 3 gives "0000003".
    for (int i = 30; i >= 1; --i)
        folder.addDraw(229, 2005000 + i, QStringLiteral("%1").arg(i, 7, 10, QLatin1Char('0')));
    folder.addDraw(58, 2005031, "9999999");  // same issue range, other lottery
    folder.addDraw(58, 2005015, "0000015");

    const auto all = db.ListDraws(229);
    ASSERT_EQ(all.size(), 30u);
    EXPECT_EQ(all.front(), (Draw{2005001, "0000001"}));
    EXPECT_EQ(all.back(), (Draw{2005030, "0000030"}));

    // A count above the 30 stored gives all of them, oldest first.
    const auto latest100 = db.ListLatestDraws(229, 100);
    EXPECT_EQ(issuesOf(latest100), issuesOf(all));
    // The latest three still come back in ascending order.
    EXPECT_EQ(issuesOf(db.ListLatestDraws(229, 3)), (std::vector<qint64>{2005028, 2005029, 2005030}));
    EXPECT_EQ(issuesOf(db.ListOldestDraws(229, 2)), (std::vector<qint64>{2005001, 2005002}));
    EXPECT_EQ(db.ListIssues(229, DrawDatabase::Order::Descending).front(), 2005030);
    EXPECT_EQ(db.FindLatestDraw(229)->issue, 2005030);
    // The latest issue plus one, as text: 2005030 gives "2005031".
    EXPECT_EQ(db.NextIssue(229), "2005031");
    EXPECT_EQ(db.FindDraw(58, 2005015), (std::vector<Draw>{{2005015, "0000015"}}));
    EXPECT_TRUE(db.FindDraw(229, 2005031).empty());
}

TEST_F(DrawDatabaseTest, LatestDrawsAreAtMostTheCountWithAnIssueStoredTwice) {
    // A file without the unique index, as another program may leave it.
    folder.exec("DROP INDEX lishi_typeid_k_no");
    // Serial padded to seven digits, e.g. 7 gives "0000007".
    const auto numberOf = [](int serial) {
        return QStringLiteral("%1").arg(serial, 7, 10, QLatin1Char('0'));
    };
    for (const int count : {1, 2, 7, 50, 100, 200}) {
        SCOPED_TRACE(count);
        // Issues 1 to count, the oldest stored a second time later on: it stands at the cut.
        folder.exec("DELETE FROM lishi");
        for (int serial = 1; serial <= count; ++serial)
            folder.addDraw(229, 2005000 + serial, numberOf(serial));
        // A second row of issue 2005001 stored last, so it has the highest rowid though it is the
        // lowest issue.
        folder.addDraw(229, 2005001, "9999999");
        // The same issue in lottery 58 must never be counted.
        folder.addDraw(58, 2005001, "8888888");
        // For count 7 the stored rows are issues 2005001 to 2005007 plus a second 2005001. The cut
        // falls at 2005001, and only its later row is kept, giving 7 rows.
        std::vector<Draw> expected{{2005001, "9999999"}};  // the later row of the issue at the cut
        for (int serial = 2; serial <= count; ++serial)
            expected.push_back({2005000 + serial, numberOf(serial)});
        EXPECT_EQ(db.ListLatestDraws(229, count), expected);
        // The reader from openReader must give the same rows as the direct call.
        EXPECT_EQ(db.openReader().ListLatestDraws(229, count), expected);

        // Within the range both rows of an issue count, in the order they were stored.
        std::vector<Draw> both(expected.begin() + 1, expected.end());
        // With count+1, e.g. 8 for count 7, both rows of 2005001 come first, old number then
        // "9999999", and then 2005002 to 2005007.
        both.insert(both.begin(), {{2005001, numberOf(1)}, {2005001, "9999999"}});
        EXPECT_EQ(db.ListLatestDraws(229, count + 1), both);
    }
}

TEST_F(DrawDatabaseTest, LeadingZeroSurvivesSaveAndRangeLookup) {
    // Only haoma and id are given; the other columns are left out of the save.
    ASSERT_TRUE(db.SaveDraw(229, 2020001, DrawColumns{.haoma = QStringLiteral("0123456"), .id = 1}));
    EXPECT_EQ(db.FindDraw(229, 2020001).at(0).number, "0123456");
    // A match needs the same lottery, an issue within the inclusive range and the exact text:
    // "123456" without the zero does not match.
    EXPECT_TRUE(db.FindDrawInRange(229, 2020001, 2020001, "0123456"));
    EXPECT_FALSE(db.FindDrawInRange(229, 2020002, 2020009, "0123456"));
    EXPECT_FALSE(db.FindDrawInRange(229, 2020001, 2020001, "123456"));
    EXPECT_FALSE(db.FindDrawInRange(58, 2020001, 2020001, "0123456"));
    // The inclusive range 2020000 to 2020002 holds only issue 2020001.
    EXPECT_EQ(db.ListNumbersInRange(229, 2020000, 2020002), (std::vector<std::u16string>{u"0123456"}));
}

TEST_F(DrawDatabaseTest, RangeListGivesEveryNumberWholeWhateverItHolds) {
    const std::vector<QString> stored{QStringLiteral("0123456"),   QStringLiteral("1,2,3"),
                                      QStringLiteral(""),          QStringLiteral("七星彩"),
                                      QStringLiteral("12"),        QStringLiteral("9999999"),
                                      QStringLiteral("七星彩0123")};
    // Value i is stored at issue 2020001 + i.
    for (std::size_t i = 0; i < stored.size(); ++i)
        folder.addDraw(229, 2020001 + static_cast<qint64>(i), stored[i]);
    // The fourth value's number becomes NULL.
    folder.exec(QStringLiteral("UPDATE lishi SET k_haoma = NULL WHERE k_no = 2020004"));
    // Lottery 58 at an issue inside the range must not be listed.
    folder.addDraw(58, 2020003, QStringLiteral("5555555"));

    // Issues 2020002 to 2020007 are values 1 to 6. The NULL one is dropped, leaving five, which
    // are sorted because their order is not what is checked here.
    std::vector<std::u16string> listed = db.ListNumbersInRange(229, 2020002, 2020007);
    std::sort(listed.begin(), listed.end());
    // A missing number is no bet, so it is left out.
    EXPECT_EQ(listed, (std::vector<std::u16string>{u"", u"1,2,3", u"12", u"9999999", u"七星彩0123"}));
    EXPECT_TRUE(db.ListNumbersInRange(229, 2021001, 2021999).empty());
}

TEST_F(DrawDatabaseTest, SaveChangesAnExistingIssueAndKeepsColumnsNotGiven) {
    const QDateTime moment(QDate(2020, 3, 5), QTime(8, 30, 0));
    ASSERT_TRUE(db.SaveDraw(
        229, 2020001,
        DrawColumns{
            .haoma = QStringLiteral("1111111"), .date = moment, .inputDate = moment, .tNum = 0, .id = 1}));
    // The second save of the same issue gives no date: the number changes and the date stored by
    // the first save remains.
    ASSERT_TRUE(db.SaveDraw(229, 2020001, DrawColumns{.haoma = QStringLiteral("2222222"), .id = 1}));
    ASSERT_TRUE(db.SaveDraw(229, 2020002, DrawColumns{.haoma = QStringLiteral("3333333"), .id = 1}));
    EXPECT_EQ(folder.count("SELECT count(*) FROM lishi"), 2);
    EXPECT_EQ(db.FindDraw(229, 2020001).at(0).number, "2222222");
    EXPECT_EQ(
        folder.count("SELECT count(*) FROM lishi WHERE k_no = 2020001 AND k_date = '2020-03-05 08:30:00'"),
        1);
    // A new issue saved without a date has k_date NULL.
    EXPECT_EQ(folder.count("SELECT count(*) FROM lishi WHERE k_no = 2020002 AND k_date IS NULL"), 1);
}

TEST_F(DrawDatabaseTest, DeleteRemovesOnlyThatLotterysIssue) {
    folder.addDraw(229, 2020001, "1111111");
    folder.addDraw(58, 2020001, "1111111");
    EXPECT_TRUE(db.DeleteDraw(229, 2020001));
    EXPECT_TRUE(db.DeleteDraw(229, 2020001));  // nothing left: changes nothing
    EXPECT_TRUE(db.ListDraws(229).empty());
    // Lottery 58's row of the same issue is untouched.
    EXPECT_EQ(db.ListDraws(58).size(), 1u);
}

TEST(DrawDatabaseFailures, MissingUnreadableAndTablelessFilesReadEmptyAndFailWrites) {
    TempProgramFolder missing(TempProgramFolder::Database::Missing);
    // Starts without a database; a text file is written at its path below.
    TempProgramFolder garbage(TempProgramFolder::Database::Missing);
    {
        QFile f(garbage.databasePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("this is no database at all, just text that is long enough to be read as a header");
    }
    TempProgramFolder tableless(TempProgramFolder::Database::Missing);
    // A database made from the schema whose lishi table is then dropped.
    ASSERT_EQ(createDatabaseFromSchema(tableless.databasePath()), QString());
    tableless.exec("DROP TABLE lishi");

    for (const TempProgramFolder* f : {&missing, &garbage, &tableless}) {
        DrawDatabase db(f->databasePath());
        EXPECT_TRUE(db.ListDraws(229).empty());
        EXPECT_TRUE(db.ListIssues(229, DrawDatabase::Order::Ascending).empty());
        EXPECT_FALSE(db.FindLatestDraw(229));
        EXPECT_TRUE(db.ListLatestDraws(229, 100).empty());
        EXPECT_TRUE(db.ListOldestDraws(229, 7).empty());
        EXPECT_TRUE(db.FindDraw(229, 1).empty());
        EXPECT_FALSE(db.FindDrawInRange(229, 0, 9999999, "1234567"));
        // Every write fails too, whether made directly or through openWriter.
        EXPECT_FALSE(db.SaveDraw(229, 2020001, DrawColumns{.haoma = QStringLiteral("1234567")}));
        EXPECT_FALSE(db.DeleteDraw(229, 2020001));
        EXPECT_FALSE(db.openWriter().SaveDraw(229, 2020001, DrawColumns{.haoma = QStringLiteral("1234567")}));
        EXPECT_EQ(db.NextIssue(229), QString());
    }
    // Neither the reads nor the failed writes create the missing file.
    EXPECT_FALSE(QFile::exists(missing.databasePath()));
}

// An issue stored as a real number (a history line of 20 digits became 1e+20) or as a text is no issue to
// count on from: no next issue, and never a negative one.
TEST_F(DrawDatabaseTest, NextIssueOfALatestIssueThatIsNoWholeNumberIsEmpty) {
    const struct {
        const char* stored;  // an SQL literal for k_no
        const char* next;
    } cases[] = {
        {"2020100", "2020101"},
        {"1.0e20", ""},
        {"2020100.5", ""},
        {"'abc'", ""},
        {"-5", ""},
        {"-1", ""},
        {"9223372036854775806", "9223372036854775807"},
        {"9223372036854775807", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Clears the table so the inserted row is the only one and thus the latest.
        folder.exec(QStringLiteral("DELETE FROM lishi"));
        // The literal goes into the SQL as written, so SQLite stores it as a real, text or integer
        // just as given.
        folder.exec(
            QStringLiteral("INSERT INTO lishi (typeid, k_no, k_haoma, id) VALUES (229, %1, '1234567', 1)")
                .arg(QString::fromLatin1(c.stored)));
        EXPECT_EQ(db.NextIssue(229), QString::fromLatin1(c.next));
    }
}
