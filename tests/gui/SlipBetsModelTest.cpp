/*
 * Checks that SlipBetsModel has no columns and no header until bets are loaded. It then shows one
 * row per bet, with the bet's place and its text, and keeps its columns after an empty list. The
 * tester stops the test at once if the model breaks the item-model contract at any step.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include "gui/SlipBetsModel.h"

TEST(SlipBetsModelTest, ShowsNoColumnsUntilASlipIsLoadedThenEveryBetWithItsPlace) {
    SlipBetsModel model;
    const QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.columnCount(), 0);
    EXPECT_FALSE(model.headerData(0, Qt::Horizontal).isValid());

    model.setBets({QStringLiteral("0123456"), QStringLiteral("9999999")});
    ASSERT_EQ(model.rowCount(), 2);
    ASSERT_EQ(model.columnCount(), 2);
    // Row 1 holds the second bet, so its place column reads 2: places count from one.
    EXPECT_EQ(model.index(1, 0).data().toString(), QStringLiteral("2"));
    EXPECT_EQ(model.index(1, 1).data().toString(), QStringLiteral("9999999"));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("注号"));

    model.setBets({});  // an empty slip keeps its columns
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 2);
}
