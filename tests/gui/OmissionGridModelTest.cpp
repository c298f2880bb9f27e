/*
 * Tests that OmissionGridModel shows the grid built by buildOmissionGrid from three draws, and
 * that BallIcons draws its balls. The grid has a zero-width first column, then three text columns
 * and 70 digit columns, ten for each of seven positions. The newest draw is row 0. A drawn digit's
 * cell carries a ball icon and no text, and every other cell carries a count.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QImage>

#include "analysis/OmissionGrid.h"
#include "gui/BallIcons.h"
#include "gui/OmissionGridModel.h"

namespace {

// The worked example, oldest first.
const std::vector<Draw> kDraws{{2005001, "0123456"}, {2005002, "0123457"}, {2005003, "9123456"}};

}  // namespace

TEST(OmissionGridModelTest, ModelShowsBallsInDrawnCellsAndCountsElsewhere) {
    OmissionGridModel model;
    const QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setRows(buildOmissionGrid(kDraws));
    // 4 leading columns + 7 positions × 10 digits = 74.
    ASSERT_EQ(model.columnCount(), 74);
    const auto columns = OmissionGridModel::columns();
    EXPECT_EQ(columns[0].widthTwips, 0);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "期号");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "结果");
    EXPECT_EQ(model.headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), "遗漏总值");
    for (int column = 4; column < 74; ++column)
        EXPECT_EQ(model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(),
                  QString::number((column - 4) % 10));

    const auto at = [&](int column, int role) { return model.data(model.index(0, column), role); };
    // Row 0 holds the newest draw, the last one in kDraws.
    EXPECT_EQ(at(1, Qt::DisplayRole).toString(), "2005003");
    EXPECT_EQ(at(3, Qt::DisplayRole).toString(), "3");
    // Position 1's digits fill columns 4 to 13, so its digit 9 is column 13. The newest draw
    // begins with 9.
    const int digit9AtPosition1 = 4 + 9;
    EXPECT_FALSE(at(digit9AtPosition1, Qt::DisplayRole).isValid());
    const QPixmap ball = at(digit9AtPosition1, Qt::DecorationRole).value<QPixmap>();
    EXPECT_EQ(ball.size(), QSize(20, 20));
    // Column 4 is digit 0 at position 1. The newest draw does not have it, but 2005002 did, so the
    // count is 1.
    EXPECT_EQ(at(4, Qt::DisplayRole).toString(), "1");
    EXPECT_FALSE(at(4, Qt::DecorationRole).isValid());

    // An empty grid clears every row.
    model.setRows({});
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(OmissionGridModelTest, BallsAreWhiteAroundAndColouredInTheMiddle) {
    const BallIcons balls;
    for (const QChar letter : {QLatin1Char('c'), QLatin1Char('d'), QLatin1Char('y')}) {
        const QImage image = balls.ball(letter, 8).toImage();
        EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
        // Left of the digit, inside the ball: the ball's own hue.
        EXPECT_NEAR(image.pixelColor(5, 10).hue(), BallIcons::colourOf(letter).hue(), 12)
            << letter.toLatin1();
    }
    // A letter without a colour gives a null pixmap.
    EXPECT_TRUE(balls.ball(QLatin1Char('x'), 1).isNull());
}
