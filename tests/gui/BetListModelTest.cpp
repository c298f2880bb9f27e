/*
 * Checks the bet list model under Qt's model tester. With no list it has two columns and no rows.
 * Given a list, each row shows the bet's running number and the bet text exactly as stored.
 * Setting a null list empties it again.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include "betting/BetList.h"
#include "gui/BetListModel.h"

TEST(BetListModel, ShowsRunningNumberAndBetOfEveryRow) {
    const BetList bets =
        BetList::fromBets({QStringLiteral("0123456"), QStringLiteral("0a23456"), QStringLiteral("9999999")});
    BetListModel model(nullptr);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 2);

    model.setBetList(&bets);
    ASSERT_EQ(model.rowCount(), 3);
    // Running numbers count from 1 for row 0. The second bet holds a letter and is shown
    // unchanged, not rejected.
    const char* const expected[][2] = {{"1", "0123456"}, {"2", "0a23456"}, {"3", "9999999"}};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(model.index(row, 0).data().toString(), QLatin1String(expected[row][0]));
        EXPECT_EQ(model.index(row, 1).data().toString(), QLatin1String(expected[row][1]));
    }
    EXPECT_EQ(model.index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignCenter);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("注码"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("结果"));

    model.setBetList(nullptr);
    EXPECT_EQ(model.rowCount(), 0);
}
