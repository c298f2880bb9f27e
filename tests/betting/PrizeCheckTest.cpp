/*
 * Tests the prize check of seven-character bets from four sides: checkzhong's grade of one bet
 * against a drawn number, gradeSlip over a whole loaded slip, checkPrizes from the typed issue and
 * drawn number, and the PrizeOutcome box that turns checks into text. gradeSlip is held to
 * checkzhong bet by bet, both for slips of digit codes and for slips of texts. checkPrizes runs
 * over a temporary program folder whose database holds one draw of this lottery and one of
 * another. Its result carries an optional message, an optional found number and the SlipCheck that
 * PrizeOutcome renders.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <random>

#include "betting/LoadedSlip.h"
#include "betting/PrizeCheck.h"
#include "betting/PrizeOutcome.h"
#include "indicators/NumberTextCases.h"
#include "records/DrawDatabase.h"
#include "support/QtPrinters.h"
#include "support/TempProgramFolder.h"

namespace {

// The lottery every check runs under; the fixture's draw stored under 230 belongs to another
// lottery, so its issue has no draw here.
constexpr int kQxc = 229;

// Shared because a SlipCheck holds its slip by shared pointer.
std::shared_ptr<const LoadedSlip> slipOf(const QString& number) {
    return std::make_shared<const LoadedSlip>(LoadedSlip::fromText(number));
}

// The outcome box after the given checks, from an empty box.
QString outcomeText(std::vector<SlipCheck> checks) {
    // A fresh box for each call, so the text shows only these checks in their order.
    PrizeOutcome outcome;
    for (SlipCheck& check : checks) outcome.add(std::move(check));
    return outcome.text();
}

// An empty level is the expected grade of a bet that wins nothing; why is printed when a case
// fails.
struct GradeCase {
    const char* bet;
    const char* drawn;
    const char* level;
    const char* why;
};

// The grade follows the longest run of equal adjacent positions: 7 gives 特, 6 gives 一, 5 二, 4 三, 3
// 四, 2 五, and 1 nothing. For example, 1230567 against 1234567 has runs 1–3 and 5–7, so its longest
// run is 3 and it wins 四. Lengths other than seven never win.
const GradeCase kGradeCases[] = {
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

}  // namespace

TEST(checkzhong, GradesByTheLongestRunOfEqualAdjacentPositions) {
    for (const GradeCase& c : kGradeCases)
        EXPECT_EQ(checkzhong(QString::fromUtf8(c.bet), QString::fromUtf8(c.drawn)),
                  QString::fromUtf8(c.level))
            << c.bet << " against " << c.drawn << ": " << c.why;
}

// 0004000 shares only position 4 with the drawn number, a run of one, so two of the three bets
// win. The trailing comma adds no bet, and bets are numbered from 1 in the text.
TEST(PrizeCheck, WorkedExampleReportsEachWinInSlipOrder) {
    const auto slip = slipOf(QStringLiteral("1234567,1230567,0004000,"));
    ASSERT_TRUE(slip->isDigitCodes());
    std::vector<PrizeWin> wins = gradeSlip(*slip, QStringLiteral("1234567"));
    ASSERT_EQ(wins.size(), 2u);
    EXPECT_EQ(outcomeText({SlipCheck{slip, std::move(wins)}}),
              QStringLiteral("恭喜您,已中了 特等奖！\n中奖号码是 1234567\n在投注单的第 1 注\n\n"
                             "恭喜您,已中了 四等奖！\n中奖号码是 1230567\n在投注单的第 2 注\n\n"));
}

// Slips of seven-digit bets are graded from their digit codes, every other slip from its texts: both give
// what checkzhong gives for each bet.
TEST(PrizeCheck, GradingASlipGivesTheLevelOfEveryBetAsCheckzhong) {
    // A fixed seed, so a failure repeats with the same bets.
    std::mt19937 random(20260305);
    std::uniform_int_distribution<int> digit(0, 9);
    // Each position is redrawn with odds of 4 in 10, sometimes to the same digit, so most bets
    // stay close to the drawn number and every level occurs.
    const auto betNear = [&](const QString& drawn) {
        QString bet = drawn;
        for (int p = 0; p < 7; ++p)
            if (digit(random) < 4) bet[p] = QChar(u'0' + digit(random));
        return bet;
    };
    const QString drawnNumbers[] = {QStringLiteral("1234567"), QStringLiteral("0000000"),
                                    QStringLiteral("12a4567"), QStringLiteral("9999990")};
    // The worked cases against 1234567, graded as one slip of digit codes and one of texts.
    QString cases;
    std::vector<QString> levels;
    // Keeps the 17 cases of seven characters drawn as 1234567, which drops the missing drawn
    // number, the six- and eight-character cases, the missing bet and the comma text.
    for (const GradeCase& c : kGradeCases) {
        if (QString::fromUtf8(c.drawn) != QStringLiteral("1234567") || QString::fromUtf8(c.bet).size() != 7)
            continue;
        cases += QString::fromUtf8(c.bet) + QLatin1Char(',');
        levels.push_back(QString::fromUtf8(c.level));
    }
    ASSERT_EQ(levels.size(), 17u);
    // The x makes the first bet something other than digits, which turns the whole slip into
    // texts; that bet's grade sits at index 0 and is dropped below.
    for (const QString& text : {cases, QStringLiteral("x765432,") + cases}) {  // x: a slip of texts
        const LoadedSlip slip = LoadedSlip::fromText(text);
        EXPECT_EQ(slip.isDigitCodes(), text == cases);
        const std::size_t first = slip.isDigitCodes() ? 0 : 1;
        // Losing bets keep an empty entry; each win writes its level at its own index.
        std::vector<QString> graded(slip.size());
        for (const PrizeWin& win : gradeSlip(slip, QStringLiteral("1234567")))
            graded.at(win.index) = levelText(win);
        graded.erase(graded.begin(), graded.begin() + static_cast<std::ptrdiff_t>(first));
        EXPECT_EQ(graded, levels) << (first == 0 ? "digit codes" : "texts");
    }

    for (const QString& drawn : drawnNumbers) {
        QString digits;
        // The one bet that is not digits sits at index 0, so bets[0] is at index 1 in this slip.
        QString texts = QStringLiteral("12a4567,");  // one bet that is not digits keeps the texts
        std::vector<QString> bets;
        for (int i = 0; i < 3000; ++i) {
            // For 12a4567 the bets are built near 1234567, so position 3 never matches and no bet
            // does better than a run of four.
            bets.push_back(betNear(drawn.contains(u'a') ? QStringLiteral("1234567") : drawn));
            digits += bets.back() + QLatin1Char(',');
        }
        texts += digits;
        const LoadedSlip codes = LoadedSlip::fromText(digits);
        const LoadedSlip other = LoadedSlip::fromText(texts);
        ASSERT_TRUE(codes.isDigitCodes());
        ASSERT_FALSE(other.isDigitCodes());
        // first is where bets[0] lies in each slip, which checks that loading kept the bet order.
        for (const auto& [slip, first] : {std::pair(&codes, 0u), std::pair(&other, 1u)}) {
            std::vector<QString> expected;
            for (std::size_t i = 0; i < slip->size(); ++i)
                expected.push_back(checkzhong(slip->betText(i), drawn));
            std::vector<QString> graded(slip->size());
            for (const PrizeWin& win : gradeSlip(*slip, drawn)) graded[win.index] = levelText(win);
            EXPECT_EQ(graded, expected) << drawn.toStdString();
            EXPECT_EQ(slip->betText(first), bets[0]);
        }
    }
    // A drawn number of six characters grades nothing, not even for a bet of seven.
    EXPECT_TRUE(
        gradeSlip(LoadedSlip::fromText(QStringLiteral("1234567,")), QStringLiteral("123456")).empty());
}

class CheckPrizesTest : public ::testing::Test {
protected:
    // Bet 2 of the slip equals this lottery's draw, and bet 1 equals the other lottery's draw.
    CheckPrizesTest() {
        program.addDraw(kQxc, 2026030, QStringLiteral("1234567"));
        program.addDraw(230, 2026031, QStringLiteral("7654321"));
    }
    PrizeCheckResult check(const QString& issue, const QString& drawn) const {
        return checkPrizes(DrawDatabase(program.databasePath()), kQxc, issue, drawn, bets);
    }

    TempProgramFolder program;
    std::shared_ptr<const LoadedSlip> bets = slipOf(QStringLiteral("7654321,1234567,"));
};

// The checks run in order: an empty issue, then one that does not read as a number, then one whose
// text is not seven characters. So +20260 reads as a number but has six characters. A drawn number
// of only spaces does not count as typed, so the issue is checked.
TEST_F(CheckPrizesTest, IssueChecksComeInOrderAndChangeNothing) {
    const std::pair<QString, QString> cases[] = {
        {"", "期号不能为空！"},
        {"20a6", "请输入正确的期号！"},
        {"2026e03", "请输入正确的期号！"},
        {"202603", "请输入7位数的期号！"},
        {"+20260", "请输入7位数的期号！"},
        {" 2026030", "请输入7位数的期号！"},
    };
    for (const auto& [issue, message] : cases) {
        const PrizeCheckResult result = check(issue, QStringLiteral("   "));
        EXPECT_EQ(result.message.value_or(QString()), message) << issue.toStdString();
        EXPECT_FALSE(result.foundNumber);
        EXPECT_TRUE(result.check.wins.empty());
    }
}

// With no drawn number typed, the stored draw is used; bet 2 of the slip equals it.
TEST_F(CheckPrizesTest, IssueOfTheCurrentLotteryGivesTheDrawnNumber) {
    PrizeCheckResult found = check(QStringLiteral("2026030"), QString());
    EXPECT_EQ(found.foundNumber.value_or(QString()), QStringLiteral("1234567"));
    EXPECT_EQ(outcomeText({std::move(found.check)}),
              QStringLiteral("恭喜您,已中了 特等奖！\n中奖号码是 1234567\n在投注单的第 2 注\n\n"));
}

// A slip is never graded against a draw that is not there: an issue not stored yet, the other lottery's,
// or any issue of a database that cannot be read, with a slip or without one.
TEST_F(CheckPrizesTest, IssueWithoutAStoredDrawGivesItsMessageAndNoGrading) {
    TempProgramFolder missing(TempProgramFolder::Database::Missing);
    TempProgramFolder noDatabase(TempProgramFolder::Database::Missing);
    {
        // The database path holds plain text, so opening it as a database fails.
        QFile file(noDatabase.databasePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("no database, only text\n").repeated(100));
    }
    const struct {
        const char* name;
        const TempProgramFolder& folder;
        const char* issue;
    } cases[] = {
        {"not stored yet", program, "2026032"},
        {"the other lottery's", program, "2026031"},
        {"missing database", missing, "2026030"},
        {"file that is no database", noDatabase, "2026030"},
    };
    for (const auto& c : cases) {
        // The null slip shows the message comes from the lookup, with or without bets.
        for (const auto& slip : {bets, std::shared_ptr<const LoadedSlip>()}) {
            SCOPED_TRACE(std::string(c.name) + (slip ? ", a slip" : ", no slip"));
            const PrizeCheckResult result =
                checkPrizes(DrawDatabase(c.folder.databasePath()), kQxc, QString::fromLatin1(c.issue),
                            QStringLiteral(" "), slip);
            EXPECT_EQ(result.message.value_or(QString()), QStringLiteral("没有该期的开奖号码！"));
            EXPECT_FALSE(result.foundNumber);
            EXPECT_TRUE(result.check.wins.empty());
        }
    }
}

TEST_F(CheckPrizesTest, IssueIsReadAsEveryTypedNumberIs) {
    for (const NumberTextCase& c : kNumberTextCases) {
        const QString issue = QString::fromStdU16String(c.text);
        SCOPED_TRACE("issue \"" + issue.toStdString() + "\"");
        const std::optional<QString> problem = issueProblem(issue);
        // Texts that are not whole numbers always get the 正确 message. Whole ones may still fail on
        // length, but never with that message.
        if (issue.isEmpty())
            EXPECT_EQ(problem, QStringLiteral("期号不能为空！"));
        else if (!c.whole)
            EXPECT_EQ(problem, QStringLiteral("请输入正确的期号！"));
        else
            EXPECT_NE(problem, QStringLiteral("请输入正确的期号！"));
    }
}

// The seven characters are counted as typed and then read as a number rounded half to even.
// 20259.5 and 20260.5 both become 20260, and +020260 and \t020260 become 20260 as well.
TEST_F(CheckPrizesTest, IssueWithAFractionIsLookedUpRoundedHalfToEven) {
    program.addDraw(kQxc, 20260, QStringLiteral("7654321"));
    for (const char* issue : {"20259.5", "20260.5", "20260.4", "+020260", "  20260", "\t020260"}) {
        const PrizeCheckResult result = check(QString::fromLatin1(issue), QString());
        EXPECT_FALSE(result.message) << issue;
        EXPECT_EQ(result.foundNumber.value_or(QString()), QStringLiteral("7654321")) << issue;
    }
    // Looked up as another issue, which has no draw.
    for (const char* issue : {"20260.6", "20259.4", "20261.5"}) {
        const PrizeCheckResult result = check(QString::fromLatin1(issue), QString());
        EXPECT_EQ(result.message.value_or(QString()), QStringLiteral("没有该期的开奖号码！")) << issue;
        EXPECT_FALSE(result.foundNumber) << issue;
    }
}

TEST_F(CheckPrizesTest, TypedDrawnNumberWinsOverTheIssue) {
    // The typed number is graded even though the issue x is not valid, and it gives no message.
    // The inner space does not stop 7654321 from winning once, since only bet 1 equals it.
    PrizeCheckResult result = check(QStringLiteral("x"), QStringLiteral("765 4321"));
    EXPECT_FALSE(result.message);
    EXPECT_FALSE(result.foundNumber);
    EXPECT_EQ(result.check.wins.size(), 1u);
    // Six digits typed give no wins, and there is no found number to fall back on.
    EXPECT_TRUE(check(QString(), QStringLiteral("765432")).check.wins.empty());
}

TEST_F(CheckPrizesTest, NoSlipGivesNoWin) {
    const PrizeCheckResult result = checkPrizes(DrawDatabase(program.databasePath()), kQxc,
                                                QStringLiteral("2026030"), QString(), nullptr);
    // The issue is still looked up and its number reported; only the grading is skipped.
    EXPECT_FALSE(result.message);
    EXPECT_EQ(result.foundNumber.value_or(QString()), QStringLiteral("1234567"));
    EXPECT_TRUE(result.check.wins.empty());
}

// Wins are added after what the box holds, on the same line; a check without a win replaces it all.
TEST(PrizeOutcome, AddsWinsAfterWhatTheBoxHoldsAndNoWinReplacesIt) {
    const auto first = slipOf(QStringLiteral("7654321,1234567,"));
    const auto second = slipOf(QStringLiteral("一二三四五六七,"));
    const auto checkOf = [](const std::shared_ptr<const LoadedSlip>& slip, const char* drawn) {
        return SlipCheck{slip, gradeSlip(*slip, QString::fromUtf8(drawn))};
    };
    // Bet 1, 7654321, against 7654320 differs only at position 7, so it wins 一.
    const QString firstWin =
        QStringLiteral("恭喜您,已中了 一等奖！\n中奖号码是 7654321\n在投注单的第 1 注\n\n");
    const QString secondWin =
        QStringLiteral("恭喜您,已中了 特等奖！\n中奖号码是 一二三四五六七\n在投注单的第 1 注\n\n");
    struct Case {
        std::vector<SlipCheck> checks;
        QString text;
        std::size_t lines;
    };
    // Line counts include the empty line after each win's blank line: one win gives 4 lines and
    // two give 8. A check with no win leaves the single 祝下次好运！ line, even after a win.
    const Case cases[] = {
        {{}, QString(), 0},
        {{checkOf(first, "0000000")}, QStringLiteral("祝下次好运！"), 1},
        {{checkOf(first, "7654320")}, firstWin, 4},
        {{checkOf(first, "0000000"), checkOf(first, "7654320")},
         QStringLiteral("祝下次好运！") + firstWin,
         4},
        {{checkOf(first, "7654320"), checkOf(second, "一二三四五六七")}, firstWin + secondWin, 8},
        {{checkOf(first, "7654320"), checkOf(second, "0000000")}, QStringLiteral("祝下次好运！"), 1},
    };
    for (const Case& c : cases) {
        PrizeOutcome outcome;
        for (const SlipCheck& check : c.checks) outcome.add(check);
        EXPECT_EQ(outcome.text(), c.text);
        ASSERT_EQ(outcome.lineCount(), c.lines) << c.text.toStdString();
        // Joining the lines with a newline each, when there are several, rebuilds the text. For
        // example, firstWin splits into three lines and one empty line, and newlines after each
        // restore its closing blank line.
        QString joined;
        for (std::size_t i = 0; i < outcome.lineCount(); ++i)
            joined += outcome.line(i) + (c.lines > 1 ? QStringLiteral("\n") : QString());
        EXPECT_EQ(joined, c.text);
    }
}
