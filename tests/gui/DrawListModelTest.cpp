/*
 * Checks the draw list model under Qt's model tester. Draws given oldest first come out newest
 * first, each row showing issue, result and the issue again, and an empty list leaves no rows.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include "gui/DrawListModel.h"

TEST(DrawListModelTest, ShowsTheNewestIssueFirstWithTheIssueRepeatedInTheThirdColumn) {
    DrawListModel model;
    const QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(), 0);

    model.setDraws({{2005001, QStringLiteral("0123456")}, {2005002, QStringLiteral("6543210")}});
    ASSERT_EQ(model.rowCount(), 2);
    ASSERT_EQ(model.columnCount(), 3);
    // Row 0 holds 2005002, the later of the two issues given.
    const char* const expected[][3] = {{"2005002", "6543210", "2005002"}, {"2005001", "0123456", "2005001"}};
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(model.index(row, column).data().toString(), QLatin1String(expected[row][column]));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("开奖结果"));

    model.setDraws({});
    EXPECT_EQ(model.rowCount(), 0);
}
