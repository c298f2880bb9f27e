/*
 * Tests two list models against QAbstractItemModelTester: SlipBetsModel, which lists a loaded
 * slip's bets, and PrizeOutcomeModel, which gathers the outcome lines of successive checks. Slips
 * come from comma-separated text through LoadedSlip::fromText and are shared with the models. Each
 * check grades the slip against a drawn number with gradeSlip and appends the result to the
 * outcome model.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include "betting/LoadedSlip.h"
#include "betting/PrizeCheck.h"
#include "gui/PrizeOutcomeModel.h"
#include "gui/SlipBetsModel.h"
#include "support/QtPrinters.h"

namespace {

std::shared_ptr<const LoadedSlip> slipOf(const char* number) {
    // The slip is shared because the models keep hold of it.
    return std::make_shared<const LoadedSlip>(LoadedSlip::fromText(QString::fromUtf8(number)));
}

QStringList column(const QAbstractItemModel& model, int c) {
    QStringList texts;
    // data() with no role reads the display text.
    for (int row = 0; row < model.rowCount(); ++row) texts << model.index(row, c).data().toString();
    return texts;
}

}  // namespace

TEST(SlipBetsModel, ShowsThePlaceAndTheBetOfEveryBetOnceASlipWasAskedFor) {
    SlipBetsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Before any slip is set the model has no columns at all.
    EXPECT_EQ(model.columnCount(), 0);
    EXPECT_EQ(model.rowCount(), 0);

    model.setSlip(slipOf("0123456,一二三四五六七,"));
    ASSERT_EQ(model.columnCount(), 2);
    // Places are numbered from 1, one row per bet.
    EXPECT_EQ(column(model, 0), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(column(model, 1), (QStringList{QStringLiteral("0123456"), QStringLiteral("一二三四五六七")}));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("注号"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("结果"));
    EXPECT_EQ(model.index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignCenter);

    model.setSlip(slipOf("0123456,7654321,0000000,"));
    EXPECT_EQ(column(model, 1),
              (QStringList{QStringLiteral("0123456"), QStringLiteral("7654321"), QStringLiteral("0000000")}));
    // A null slip keeps both columns and empties the rows.
    model.setSlip(nullptr);  // a name that matched no slip
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(PrizeOutcomeModel, ShowsTheLinesOfEveryCheckSinceTheLastWithoutAWin) {
    PrizeOutcomeModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(), 0);

    const auto slip = slipOf("1234567,1230567,");
    const auto check = [&](const char* drawn) {
        model.add(SlipCheck{slip, gradeSlip(*slip, QString::fromUtf8(drawn))});
    };
    // A check without a win adds a single line.
    check("0000000");
    EXPECT_EQ(column(model, 0), QStringList{QStringLiteral("祝下次好运！")});
    // Each winning bet adds four lines: the prize, the number, its place and a blank line. The
    // first prize line is joined onto the line before, so two wins give 8 rows in all.
    check("1234567");
    EXPECT_EQ(column(model, 0),
              (QStringList{
                  QStringLiteral("祝下次好运！恭喜您,已中了 特等奖！"), QStringLiteral("中奖号码是 1234567"),
                  QStringLiteral("在投注单的第 1 注"), QString(), QStringLiteral("恭喜您,已中了 四等奖！"),
                  QStringLiteral("中奖号码是 1230567"), QStringLiteral("在投注单的第 2 注"), QString()}));
    check("1234500");
    // The third check's two wins add 8 more rows, so the earlier ones stay: 8 + 8 = 16.
    ASSERT_EQ(model.rowCount(), 16);
    // Row 8 opens the third check and is not joined, because the check before it was a win.
    EXPECT_EQ(model.index(8, 0).data().toString(), QStringLiteral("恭喜您,已中了 二等奖！"));
    // Row 14 = 8 + 4 + 2 is the place line of the second bet.
    EXPECT_EQ(model.index(14, 0).data().toString(), QStringLiteral("在投注单的第 2 注"));
}
