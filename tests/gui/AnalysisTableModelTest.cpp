/*
 * Checks the analysis table model under Qt's model tester, which fails fatally on any model error.
 * It shows a pattern table built from three draws, then a parity table from one, and the test
 * checks its shape, a header, the issue in the first row, and the first column aligned differently
 * from the rest.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include "analysis/AnalysisTable.h"
#include "gui/AnalysisTableModel.h"

namespace {

// The draws are given oldest first, yet row 0 shows 2005003, so the built table puts the newest
// issue on top.
const std::vector<Draw> kDraws{{2005001, "5556789"}, {2005002, "0123456"}, {2005003, "9990000"}};

}  // namespace

TEST(AnalysisTableModelTest, ModelAlignsTheFirstColumnLeftAndTheRestCentred) {
    AnalysisTableModel model;
    const QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setTable(buildAnalysisTable(AnalysisTableKind::PatternTable, kDraws));
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 13);
    EXPECT_EQ(model.headerData(9, Qt::Horizontal, Qt::DisplayRole).toString(), "合分值");
    EXPECT_EQ(model.data(model.index(0, 0), Qt::DisplayRole).toString(), "2005003");
    EXPECT_EQ(model.data(model.index(0, 0), Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(model.data(model.index(0, 5), Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignCenter);

    // Setting a second table replaces the first, so the row count follows the single draw given.
    model.setTable(buildAnalysisTable(AnalysisTableKind::ParityTable, {kDraws.front()}));
    EXPECT_EQ(model.rowCount(), 1);
}
