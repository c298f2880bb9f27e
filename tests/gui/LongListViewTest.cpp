/*
 * Tests LongListView, a table view over a ten-million-row model, for keyboard navigation, clicks,
 * the scroll bar, the wheel, the header, a model reset and copying. The fixture wires a
 * NumberedRows model into the view with fixed 20-pixel rows and the third column hidden, then
 * shows and focuses the view. Each test then drives it through QTest events. The helpers derive
 * the page size from the viewport height and test whether a row lies wholly inside the viewport.
 */
#include <gtest/gtest.h>

#include <QAbstractTableModel>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "gui/LongListView.h"

namespace {

// Rows named by their number, generated on demand like the bet list.
class NumberedRows final : public QAbstractTableModel {
public:
    explicit NumberedRows(int rows) : rows_(rows) {}
    // A valid parent gets zero rows and columns, which keeps the model flat, as
    // QAbstractTableModel expects.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole) return {};
        // Each cell reads "row:column", so a test can tell any cell from its text. For example,
        // cell (9999999, 0) reads "9999999:0", which the copy test expects.
        return QStringLiteral("%1:%2").arg(index.row()).arg(index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
        return QStringLiteral("column %1").arg(section);
    }

private:
    int rows_;
};

// The tests use the far end of this count (kRows - 1) to show that End, PageUp and the scroll bar
// reach the very last row.
constexpr int kRows = 10'000'000;
constexpr int kRowHeight = 20;

class LongListViewTest : public ::testing::Test {
protected:
    LongListViewTest() {
        view.setModel(&rows);
        view.setRowHeight(kRowHeight);
        // Hiding column 2 lets the Right-key checks show that a hidden last column is skipped.
        view.setColumnHidden(2, true);
        view.resize(200, 300);
        // The view is shown so that the viewport has its real size, which pageRows reads. Focus is
        // set so that key clicks act on the view.
        view.show();
        view.setFocus();
    }
    // Integer division drops a partly visible row. For example, a 270-pixel viewport gives 13
    // whole rows.
    int pageRows() const { return view.viewport()->height() / kRowHeight; }
    int currentRow() const { return view.currentIndex().row(); }
    bool onScreen(int row) const {
        // QRect::contains(QRect) holds only when the whole rect is inside, so a row cut off at the
        // bottom counts as off screen.
        return view.viewport()->rect().contains(view.visualRect(view.model()->index(row, 0)));
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&view, key, modifiers);
    }

    // The model is declared before the view, so it is built first and outlives the view that
    // points at it.
    NumberedRows rows{kRows};
    LongListView view{nullptr};
};

}  // namespace

TEST_F(LongListViewTest, KeysMoveTheSelectedRowAndKeepItOnScreen) {
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int row;  // -1: the page size below the row before
    };
    const int page = pageRows();
    // More than three rows per page keeps the page steps distinct from single steps and from each
    // other.
    ASSERT_GT(page, 3);
    // The steps run in order, and each expected row follows from the state the step before left.
    // Down on the last row and Up on row 0 stay put. PageDown from row 0 lands on row page, and a
    // second PageDown lands on 2 * page.
    const Step steps[] = {
        {Qt::Key_Down, Qt::NoModifier, 0},  // nothing current yet: the first row
        {Qt::Key_Down, Qt::NoModifier, 1},
        {Qt::Key_End, Qt::NoModifier, kRows - 1},
        {Qt::Key_Down, Qt::NoModifier, kRows - 1},
        {Qt::Key_PageUp, Qt::NoModifier, kRows - 1 - page},
        {Qt::Key_Home, Qt::NoModifier, 0},
        {Qt::Key_Up, Qt::NoModifier, 0},
        {Qt::Key_PageDown, Qt::NoModifier, page},
        {Qt::Key_End, Qt::ControlModifier, kRows - 1},
        {Qt::Key_Home, Qt::ControlModifier, 0},
        {Qt::Key_PageDown, Qt::NoModifier, page},
        {Qt::Key_PageDown, Qt::NoModifier, 2 * page},
        {Qt::Key_Up, Qt::NoModifier, 2 * page - 1},
    };
    for (const Step& step : steps) {
        press(step.key, step.modifiers);
        const QString what = QKeySequence(step.key | step.modifiers).toString();
        ASSERT_EQ(currentRow(), step.row) << what.toStdString();
        // The selection follows the current row: exactly one selected row, named by its column-0
        // index.
        EXPECT_EQ(view.selectionModel()->selectedRows(), QModelIndexList{rows.index(step.row, 0)})
            << what.toStdString();
        EXPECT_TRUE(onScreen(step.row)) << what.toStdString();
    }
    // The column stays the one that was current; the hidden one is skipped.
    press(Qt::Key_Right);
    // Navigation kept column 0 current, so one Right reaches column 1. A second Right stays there
    // because column 2 is hidden and is the last column.
    EXPECT_EQ(view.currentIndex().column(), 1);
    press(Qt::Key_Right);
    EXPECT_EQ(view.currentIndex().column(), 1);
    press(Qt::Key_End);
    // End changes only the row, keeping column 1.
    EXPECT_EQ(view.currentIndex(), rows.index(kRows - 1, 1));
}

TEST_F(LongListViewTest, ClickSelectsTheRowUnderThePointer) {
    // The scroll bar counts rows, not pixels, so value 5,000,000 makes that row the top one.
    view.verticalScrollBar()->setValue(5'000'000);
    EXPECT_EQ(view.topRow(), 5'000'000);
    // y = 2 * 20 + 10 = 50 is the middle of the third visible row, which is row 5,000,002.
    const QPoint third(10, 2 * kRowHeight + kRowHeight / 2);
    EXPECT_EQ(view.indexAt(third), rows.index(5'000'002, 0));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, third);
    EXPECT_EQ(view.selectionModel()->selectedRows(), QModelIndexList{rows.index(5'000'002, 0)});
    // visualRect is in viewport coordinates: x starts after column 0's width, and y is 40 for the
    // third visible row.
    EXPECT_EQ(view.visualRect(rows.index(5'000'002, 1)),
              QRect(view.columnWidth(0), 2 * kRowHeight, view.columnWidth(1), kRowHeight));
}

TEST_F(LongListViewTest, ScrollBarAndWheelScrollByWholeRowsUpToTheLastRow) {
    QScrollBar* bar = view.verticalScrollBar();
    // The maximum stops where the last page is full of rows, and one page step is one page of
    // rows.
    EXPECT_EQ(bar->maximum(), kRows - pageRows());
    EXPECT_EQ(bar->pageStep(), pageRows());
    bar->setValue(bar->maximum());
    EXPECT_TRUE(onScreen(kRows - 1));
    // At the maximum the last row is visible and the row one page above it is just out of view.
    EXPECT_FALSE(onScreen(kRows - 1 - pageRows()));

    bar->setValue(100);
    const QPoint centre = view.viewport()->rect().center();
    // A vertical angle delta of -120 is one wheel notch toward the user, which scrolls down.
    QWheelEvent wheel(centre, view.viewport()->mapToGlobal(centre), {}, QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view.viewport(), &wheel);
    EXPECT_GT(view.topRow(), 100);
    // The top row starts at pixel 0, so y = 1 falls in it. This holds only if the wheel scrolled
    // by whole rows.
    EXPECT_EQ(view.indexAt(QPoint(10, 1)).row(), view.topRow());
}

TEST_F(LongListViewTest, HeaderShowsTheModelsColumnsAboveTheRows) {
    // The header counts the hidden column too.
    EXPECT_EQ(view.horizontalHeader()->count(), 3);
    EXPECT_TRUE(view.isColumnHidden(2));
    view.setColumnWidth(0, 70);
    EXPECT_EQ(view.columnWidth(0), 70);
    // The viewport starts below the frame and the header.
    EXPECT_EQ(view.viewport()->y(), view.horizontalHeader()->height() + view.frameWidth());

    // A model reset (a new run) starts again at the top with nothing current.
    press(Qt::Key_End);
    NumberedRows fewer(3);
    view.setModel(&fewer);
    EXPECT_EQ(view.topRow(), 0);
    // The maximum is 0 because three rows fit on one page.
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 0);
    EXPECT_FALSE(view.currentIndex().isValid());
    press(Qt::Key_End);
    EXPECT_EQ(currentRow(), 2);
    // Below the last row there is no row to click.
    EXPECT_FALSE(view.indexAt(QPoint(10, 5 * kRowHeight)).isValid());
}

// The outcome box is such a list: what a person can copy from it is the current line.
TEST_F(LongListViewTest, CopyPutsTheCurrentCellOnTheClipboard) {
    press(Qt::Key_End);
    QTest::keySequence(&view, QKeySequence::Copy);
    // End made row 9999999 current in column 0, whose display text is copied.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("9999999:0"));
}
