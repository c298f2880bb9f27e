#include <gtest/gtest.h>

#include "betting/PrizeCheck.h"
#include "records/DrawDatabase.h"
#include "support/QtPrinters.h"
#include "support/TempProgramFolder.h"

namespace {

constexpr int kQxc = 229;

struct GradeCase {
    const char* bet;
    const char* drawn;
    const char* level;
    const char* why;
};

}  // namespace

TEST(checkzhong, GradesByTheLongestRunOfEqualAdjacentPositions) {
    const GradeCase cases[] = {
        {"1234567", "1234567", "特", "all seven equal"},
        {"1234560", "1234567", "一", "differs only at position 7"},
        {"0234567", "1234567", "一", "differs only at position 1"},
        {"1234500", "1234567", "二", "positions 1 to 5"},
        {"0234560", "1234567", "二", "positions 2 to 6"},
        {"0034567", "1234567", "二", "positions 3 to 7"},
        {"1234000", "1234567", "三", "positions 1 to 4"},
        {"0004567", "1234567", "三", "positions 4 to 7"},
        {"1230567", "1234567", "四", "differs only at position 4: runs of three"},
        {"1204560", "1234567", "四", "five equal positions in runs of two and three"},
        {"0034500", "1234567", "四", "positions 3 to 5"},
        {"1200000", "1234567", "五", "positions 1 and 2"},
        {"0000067", "1234567", "五", "positions 6 and 7"},
        {"1020506", "1234567", "", "four equal positions, none adjacent"},
        {"2345671", "1234567", "", "the same digits rotated left"},
        {"7654321", "1234567", "", "only the middle position equal"},
        {"0000000", "1234567", "", "nothing equal"},
        {"123456", "123456", "", "six characters"},
        {"12345678", "12345678", "", "eight characters"},
        {"1234567", "", "", "no drawn number"},
        {"", "1234567", "", "no bet"},
        {"a,cdefg", "a,cdefg", "特", "characters compared as they are"},
    };
    for (const GradeCase& c : cases)
        EXPECT_EQ(checkzhong(QString::fromUtf8(c.bet), QString::fromUtf8(c.drawn)),
                  QString::fromUtf8(c.level))
            << c.bet << " against " << c.drawn << ": " << c.why;
}

TEST(PrizeCheck, WorkedExampleReportsEachWinInSlipOrder) {
    const std::vector<QString> bets = {"1234567", "1230567", "0004000"};
    const std::vector<PrizeWin> wins = gradeSlip(bets, QStringLiteral("1234567"));
    ASSERT_EQ(wins.size(), 2u);
    EXPECT_EQ(winText(wins),
              QStringLiteral("恭喜您,已中了 特等奖！\n中奖号码是 1234567\n在投注单的第 1 注\n\n"
                             "恭喜您,已中了 四等奖！\n中奖号码是 1230567\n在投注单的第 2 注\n\n"));
}

class CheckPrizesTest : public ::testing::Test {
protected:
    CheckPrizesTest() {
        program.addDraw(kQxc, 2026030, QStringLiteral("1234567"));
        program.addDraw(230, 2026031, QStringLiteral("7654321"));
    }
    PrizeCheckResult check(const QString& issue, const QString& drawn, const QString& current = {}) const {
        return checkPrizes(DrawDatabase(program.databasePath()), kQxc, issue, drawn, bets, current);
    }

    TempProgramFolder program;
    std::vector<QString> bets = {"7654321", "1234567"};
};

TEST_F(CheckPrizesTest, IssueChecksComeInOrderAndChangeNothing) {
    const std::pair<QString, QString> cases[] = {
        {"", "期号不能为空！"},
        {"20a6", "请输入正确的期号！"},
        {"2026.03", "请输入正确的期号！"},
        {"202603", "请输入7位数的期号！"},
        {"+20260", "请输入7位数的期号！"},
        {" 2026030", "请输入7位数的期号！"},
    };
    for (const auto& [issue, message] : cases) {
        const PrizeCheckResult result = check(issue, QStringLiteral("   "), QStringLiteral("before"));
        EXPECT_EQ(result.message.value_or(QString()), message) << issue.toStdString();
        EXPECT_FALSE(result.foundNumber);
        EXPECT_EQ(result.outcome, QStringLiteral("before"));
    }
}

TEST_F(CheckPrizesTest, IssueOfTheCurrentLotteryGivesTheDrawnNumber) {
    const PrizeCheckResult found = check(QStringLiteral("2026030"), QString());
    EXPECT_EQ(found.foundNumber.value_or(QString()), QStringLiteral("1234567"));
    EXPECT_EQ(found.outcome,
              QStringLiteral("恭喜您,已中了 特等奖！\n中奖号码是 1234567\n在投注单的第 2 注\n\n"));

    // The other lottery's issue is not found: no message, no number, no win.
    const PrizeCheckResult missing = check(QStringLiteral("2026031"), QString(), QStringLiteral("before"));
    EXPECT_FALSE(missing.message);
    EXPECT_FALSE(missing.foundNumber);
    EXPECT_EQ(missing.outcome, QStringLiteral("祝下次好运！"));
}

TEST_F(CheckPrizesTest, TypedDrawnNumberWinsOverTheIssue) {
    const PrizeCheckResult result =
        check(QStringLiteral("x"), QStringLiteral("765 4321"), QStringLiteral("祝下次好运！"));
    EXPECT_FALSE(result.message);
    EXPECT_FALSE(result.foundNumber);
    // Wins are added after what the box held, on the same line.
    EXPECT_EQ(
        result.outcome,
        QStringLiteral("祝下次好运！恭喜您,已中了 特等奖！\n中奖号码是 7654321\n在投注单的第 1 注\n\n"));
    EXPECT_EQ(check(QString(), QStringLiteral("765432"), result.outcome).outcome,
              QStringLiteral("祝下次好运！"));
}

TEST(PrizeCheck, NoSlipGivesNoWin) {
    TempProgramFolder program(TempProgramFolder::Database::Missing);
    const PrizeCheckResult result = checkPrizes(DrawDatabase(program.databasePath()), kQxc,
                                                QStringLiteral("2026030"), QString(), {}, QString());
    EXPECT_FALSE(result.message);
    EXPECT_EQ(result.outcome, QStringLiteral("祝下次好运！"));
}
