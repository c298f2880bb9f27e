/*
 * Checks the text of a bet slip: the heading lines, eight bets to a line with CR LF endings, the
 * closing lines, and the date in the locale's short date and long time. It also checks that
 * writing a long slip to a file gives exactly that text as UTF-8, along with a comma list of the
 * bets.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStringList>
#include <QTemporaryDir>

#include "betting/BetSlipText.h"
#include "support/QtPrinters.h"

namespace {

SlipBets betsOf(const QStringList& bets) {
    // The bets as a count plus a reader by index, the form the slip code takes them in; the lambda
    // holds its own copy of the list.
    return SlipBets{qint32(bets.size()), [bets](qint32 i) { return bets[i]; }};
}

QStringList numberedBets(int n) {
    QStringList bets;
    // Seven-digit bets 1000000, 1000007, 1000014 and so on, still seven digits at 70,000 bets
    // (1489993).
    for (int i = 0; i < n; ++i) bets << QStringLiteral("%1").arg(1000000 + i * 7, 7, 10, QLatin1Char('0'));
    return bets;
}

const QDateTime kMoment(QDate(2026, 3, 5), QTime(9, 7, 2));

// The slip as the test lays it out: the heading, 8 bets to a line joined by " : ", CR LF after every line,
// the closing.
QString laidOutSlip(const QStringList& bets, const QString& issue, const QString& dateText) {
    QString text = QStringLiteral("          Tavrex投注单\r\n \r\n投注期号:") + issue +
                   QStringLiteral("\r\n投注日期:") + dateText +
                   QStringLiteral("\r\n投注数量:%1\r\n \r\n投注开始\r\n \r\n").arg(bets.size());
    for (qsizetype i = 0; i < bets.size(); i += 8)
        text += bets.mid(i, 8).join(QStringLiteral(" : ")) + "\r\n";
    return text + QStringLiteral(" \r\n投注结束\r\n");
}

// Where two long texts first differ, for a failure message that does not print them whole.
template <typename Text>
std::string firstDifference(const Text& actual, const Text& expected) {
    qsizetype at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    return "sizes " + std::to_string(actual.size()) + " and " + std::to_string(expected.size()) +
           ", first difference at " + std::to_string(at);
}

struct LayoutCase {
    int bets;
    QStringList betLines;  // indexes of the bets on each line
};

}  // namespace

TEST(BetSlipText, LaysOutEightBetsToALine) {
    const auto bet = [](int i) { return numberedBets(20)[i]; };
    const auto join = [&](int from, int to) {
        QStringList line;
        for (int i = from; i <= to; ++i) line << bet(i);
        return line.join(QStringLiteral(" : "));
    };
    // Counts on each side of one full line of eight and of two full lines, where a short last line
    // must stand alone with no trailing separator.
    const std::vector<LayoutCase> cases = {
        {1, {bet(0)}},
        {3, {join(0, 2)}},
        {8, {join(0, 7)}},
        {9, {join(0, 7), bet(8)}},
        {16, {join(0, 7), join(8, 15)}},
        {17, {join(0, 7), join(8, 15), bet(16)}},
    };
    const QLocale locale = QLocale::c();
    for (const LayoutCase& c : cases) {
        const QString expected = QStringLiteral("          Tavrex投注单\r\n \r\n投注期号:2026031\r\n") +
                                 QStringLiteral("投注日期:") + slipDateTimeText(kMoment, locale) +
                                 QStringLiteral("\r\n投注数量:%1\r\n \r\n投注开始\r\n \r\n").arg(c.bets) +
                                 c.betLines.join(QStringLiteral("\r\n")) +
                                 QStringLiteral("\r\n \r\n投注结束\r\n");
        // The bet lines are followed by CR LF, a line holding one space, and the closing line.
        EXPECT_EQ(betSlipText(betsOf(numberedBets(c.bets)), {QStringLiteral("2026031"), kMoment}, locale),
                  expected)
            << c.bets << " bets";
    }
}

TEST(BetSlipText, LeavesTheIssueOutWhenThereIsNone) {
    const QStringList lines =
        betSlipText(betsOf({QStringLiteral("0123456")}), {QString(), kMoment}, QLocale::c())
            .split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[2], QStringLiteral("投注期号:"));
    EXPECT_EQ(lines[4], QStringLiteral("投注数量:1"));
}

TEST(BetSlipText, DateIsShortDateAndLongTimeWithoutZone) {
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(slipDateTimeText(kMoment, us), QStringLiteral("3/5/26 9:07:02 AM"));
    // Exactly midnight drops the time altogether, while one second past it shows 12:00:01 AM.
    EXPECT_EQ(slipDateTimeText(QDateTime(QDate(2026, 3, 5), QTime(0, 0)), us), QStringLiteral("3/5/26"));
    EXPECT_EQ(slipDateTimeText(QDateTime(QDate(2026, 3, 5), QTime(0, 0, 1)), us),
              QStringLiteral("3/5/26 12:00:01 AM"));
    const QString chinese = slipDateTimeText(kMoment, QLocale(QLocale::Chinese, QLocale::China));
    // Only the start and end of the Chinese text are pinned, so whatever stands between date and
    // time is left open.
    EXPECT_TRUE(chinese.startsWith(QStringLiteral("2026/3/5 "))) << chinese.toStdString();
    EXPECT_TRUE(chinese.endsWith(QStringLiteral("9:07:02"))) << chinese.toStdString();
}

// A long slip is handed on in pieces of about 64K characters; each piece must go out once. 7000 bets end
// just past the first piece, 70,000 take ten of them.
TEST(BetSlipText, LongSlipsAreWrittenByteForByte) {
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("slip.txt"));
    for (const int count : {7000, 70000}) {
        SCOPED_TRACE(count);
        const QStringList bets = numberedBets(count);
        // Each full line is 8 bets of 7 characters, 7 separators of 3 and CR LF: 79 characters. So
        // 7000 bets make 875 lines, or 69,125 characters, past 65,536.
        const QString expected =
            laidOutSlip(bets, QStringLiteral("2026031"), QStringLiteral("3/5/26 9:07:02 AM"));
        const SlipHeading heading{QStringLiteral("2026031"), kMoment};

        QString saved;
        ASSERT_TRUE(writeBetSlip(path, betsOf(bets), heading, &saved, us));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        const QByteArray expectedBytes = expected.toUtf8();
        // A piece written twice grows the slip with the square of its bets: the larger slip is not tried
        // then.
        ASSERT_TRUE(written == expectedBytes) << firstDifference(written, expectedBytes);
        // The saved text is every bet followed by a comma, the last one included.
        const QString savedExpected = bets.join(QLatin1Char(',')) + QLatin1Char(',');
        EXPECT_TRUE(saved == savedExpected) << firstDifference(saved, savedExpected);

        // The text built in memory must match what the file holds as well.
        const QString text = betSlipText(betsOf(bets), heading, us);
        ASSERT_TRUE(text == expected) << firstDifference(text, expected);
    }
}
