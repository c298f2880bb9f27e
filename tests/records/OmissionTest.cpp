#include <gtest/gtest.h>

#include <QFile>

#include "indicators/IndicatorTesting.h"
#include "records/Omission.h"
#include "support/DrawFixture.h"
#include "support/TempProgramFolder.h"

namespace {

constexpr int kQxc = 229;
constexpr int kOther = 58;

QString sevenTimes(int digit) {
    return QString(7, QChar(u'0' + digit));
}

int cell(const PositionOmission& omission, int position, int digit) {
    return omission.cells[10 * (position - 1) + digit];
}

class OmissionTest : public ::testing::Test {
protected:
    // Issues 2010001 upwards: `old` draws of 0s, then `recent` draws of 9s.
    void addDraws(int old, int recent) const {
        std::vector<Draw> draws;
        qint64 issue = 2010001;
        for (int i = 0; i < old; ++i) draws.push_back({issue++, sevenTimes(0)});
        for (int i = 0; i < recent; ++i) draws.push_back({issue++, sevenTimes(9)});
        ::addDraws(folder.databasePath(), kQxc, draws);
    }

    TempProgramFolder folder;
    DrawDatabase db{folder.databasePath()};
};

}  // namespace

TEST_F(OmissionTest, CountsOverTheLatestHundredDraws) {
    struct Case {
        int old, recent;
        int zeroOmission;    // cell of the digit 0 at every position
        int unseenOmission;  // cell of a digit never drawn
    };
    const Case cases[] = {
        {10, 5, 5, 15},       // fewer than 100 draws: all of them count
        {40, 60, 60, 100},    // exactly 100
        {50, 100, 100, 100},  // more than 100: the 0s lie outside the latest 100
        {149, 1, 1, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.old << " old draws, " << c.recent << " recent");
        folder.exec("DELETE FROM lishi");
        addDraws(c.old, c.recent);
        const PositionOmission omission = Funyilou(db, kQxc);
        for (int p = 1; p <= 7; ++p) {
            EXPECT_EQ(cell(omission, p, 0), c.zeroOmission);
            EXPECT_EQ(cell(omission, p, 9), 0);
            EXPECT_EQ(cell(omission, p, 4), c.unseenOmission);
        }
        EXPECT_EQ(FunYL(u"0000000", omission), IndicatorValue::number(7 * c.zeroOmission));
    }
}

TEST_F(OmissionTest, ReadsOnlyTheGivenLotteryInIssueOrder) {
    // Inserted out of order, with another lottery's later draws in between.
    folder.addDraw(kQxc, 2005003, "9876543");
    folder.addDraw(kQxc, 2005001, "0123456");
    folder.addDraw(kOther, 2005004, "5555555");
    folder.addDraw(kQxc, 2005002, "0000000");
    folder.addDraw(kOther, 2005005, "1111111");

    const PositionOmission omission = Funyilou(db, kQxc);
    EXPECT_EQ(omission, FunyilouOf({u"0123456", u"0000000", u"9876543"}));
    EXPECT_EQ(FunYL(u"0123456", omission), IndicatorValue::number(13));
    EXPECT_EQ(Funyilou(db, kOther), FunyilouOf({u"5555555", u"1111111"}));
    EXPECT_EQ(Funyilou(db, 999), PositionOmission{});
}

TEST_F(OmissionTest, OtherLotteryRowsDoNotPushDrawsOutOfTheWindow) {
    addDraws(0, 99);
    std::vector<Draw> later;
    for (int i = 0; i < 200; ++i) later.push_back({2020001 + i, sevenTimes(0)});
    ::addDraws(folder.databasePath(), kOther, later);
    folder.addDraw(kQxc, 2009001, sevenTimes(0));  // the oldest of this lottery's 100
    const PositionOmission omission = Funyilou(db, kQxc);
    EXPECT_EQ(cell(omission, 1, 0), 99);
    EXPECT_EQ(cell(omission, 1, 4), 100);
}

TEST_F(OmissionTest, AnIssueStoredTwiceAtTheCutCountsOnceWithItsLaterRow) {
    folder.exec("DROP INDEX lishi_typeid_k_no");  // a file without the unique index
    folder.addDraw(kQxc, 2010001, sevenTimes(0));
    for (int i = 2; i <= 100; ++i) folder.addDraw(kQxc, 2010000 + i, sevenTimes(9));
    folder.addDraw(kQxc, 2010001, sevenTimes(1));  // the same issue again, stored later
    const PositionOmission omission = Funyilou(db, kQxc);
    for (int p = 1; p <= 7; ++p) {
        EXPECT_EQ(cell(omission, p, 1), 99);   // the oldest of the latest 100 rows
        EXPECT_EQ(cell(omission, p, 0), 100);  // the 101st row counts for nothing
        EXPECT_EQ(cell(omission, p, 9), 0);
    }
    EXPECT_EQ(FunYL(u"1111111", omission), IndicatorValue::number(7 * 99));
}

TEST_F(OmissionTest, NullDrawnNumberCountsAsAnEmptyOne) {
    folder.addDraw(kQxc, 2005001, "0123456");
    for (const qint64 issue : {2005002, 2005003}) {
        folder.exec("INSERT INTO lishi (typeid, k_no, k_haoma) VALUES (?, ?, NULL)", {kQxc, issue});
    }
    EXPECT_EQ(Funyilou(db, kQxc), PositionOmission{});
    // The two empty numbers hold what the empty bet holds at every position.
    EXPECT_EQ(FunNumCold2(u"", db, kQxc), IndicatorValue::text(u"111"));
}

TEST_F(OmissionTest, ClassesOfTheSevenOldestDraws) {
    const char* numbers[] = {"0123456", "0000000", "9876543", "0111111", "1200000",
                             "0020000", "5555555", "0120000", "0120000"};  // later draws that must not count
    qint64 issue = 2004001;
    for (const char* n : numbers) folder.addDraw(kQxc, issue++, QString::fromLatin1(n));
    folder.addDraw(kQxc, 2003001, "9999999");  // entered last, but the oldest
    folder.addDraw(kOther, 2001001, "0120000");

    // The oldest seven are now 9999999 and the first six above.
    EXPECT_EQ(FunNumCold2(u"012", db, kQxc), IndicatorValue::text(u"211"));
    EXPECT_EQ(FunNumCold2(u"", db, kQxc), IndicatorValue::text(u"000"));

    folder.exec("DELETE FROM lishi WHERE k_no = 2003001");
    EXPECT_EQ(FunNumCold2(u"012", db, kQxc), IndicatorValue::text(u"211"));

    folder.exec("DELETE FROM lishi");
    folder.addDraw(kQxc, 2004001, "0999999");
    folder.addDraw(kQxc, 2004002, "0888888");
    EXPECT_EQ(FunNumCold2(u"012", db, kQxc), IndicatorValue::text(u"100"));
}

TEST(OmissionWithoutDatabase, MissingFileCountsAsNoDraws) {
    TempProgramFolder missing(TempProgramFolder::Database::Missing);
    const DrawDatabase db(missing.databasePath());
    EXPECT_EQ(Funyilou(db, kQxc), PositionOmission{});
    EXPECT_EQ(FunNumCold2(u"0123456", db, kQxc), IndicatorValue::text(u"000"));
    EXPECT_FALSE(QFile::exists(missing.databasePath()));
}
