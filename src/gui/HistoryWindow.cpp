/*
 * Base dialog for the history windows. The constructor fixes the window size from twips and
 * centres the window when it is first shown. addRangeFrame builds a row of four radio buttons;
 * each records its DrawRange in range_ and then calls the subclass's callback. addListView creates
 * read-only tables that select one row at a time, and applyColumns sizes or hides their columns
 * from twips widths.
 */
#include "HistoryWindow.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QRadioButton>
#include <QTableView>

#include "ScreenCentre.h"
#include "Twips.h"

HistoryWindow::HistoryWindow(const QString& caption, int widthTwips, int heightTwips, QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(caption);
    setFixedSize(twips::toPixels(widthTwips), twips::toPixels(heightTwips));
    centreWhenFirstShown(*this);
}

HistoryWindow::RangeFrame HistoryWindow::addRangeFrame(int widthTwips, std::function<void()> onRangeChosen) {
    RangeFrame frame;
    frame.frame = new QGroupBox(QStringLiteral("范围选择"), this);
    twips::place(frame.frame, 120, 120, widthTwips, 615);
    auto* row = new QHBoxLayout(frame.frame);
    row->setContentsMargins(twips::toPixels(600), 0, 0, 2);
    row->setSpacing(twips::toPixels(360));
    const auto option = [&](const QString& caption, DrawRange range) {
        auto* button = new QRadioButton(caption, frame.frame);
        row->addWidget(button);
        // Unchecking is ignored, so a switch runs the callback once. range_ is set before
        // onRangeChosen, so the callback already sees the new value through range().
        connect(button, &QRadioButton::toggled, this, [this, range, onRangeChosen](bool checked) {
            if (!checked) return;
            range_ = range;
            onRangeChosen();
        });
        return button;
    };
    frame.latest50 = option(QStringLiteral("最近50期"), DrawRange::Latest50);
    frame.latest100 = option(QStringLiteral("最近100期"), DrawRange::Latest100);
    frame.latest200 = option(QStringLiteral("最近200期"), DrawRange::Latest200);
    frame.all = option(QStringLiteral("全部"), DrawRange::All);
    row->addStretch();
    // Selected without running the handler: the window builds its view itself when it loads.
    const QSignalBlocker block(frame.latest100);
    frame.latest100->setChecked(true);
    return frame;
}

QTableView* HistoryWindow::addListView(QWidget* parent) {
    auto* view = new QTableView(parent);
    // The stand-in for 宋体 9 pt.
    view->setFont(QFont(QStringLiteral("Noto Serif CJK SC"), 9));
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setWordWrap(false);
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Every row is 22 pixels high and cannot be resized by the user.
    view->verticalHeader()->setDefaultSectionSize(22);
    view->horizontalHeader()->setHighlightSections(false);
    view->horizontalHeader()->setMinimumSectionSize(0);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    return view;
}

// A width of 0 hides the column; a positive width shows it at that size in pixels. For example,
// widths {1200, 0} show column 0 at toPixels(1200) and hide column 1. A negative width leaves the
// column shown at its current width, and columns past the vector are not touched.
void HistoryWindow::applyColumns(QTableView* view, const std::vector<TableColumn>& columns) {
    for (size_t i = 0; i < columns.size(); ++i) {
        const int column = static_cast<int>(i);
        view->setColumnHidden(column, columns[i].widthTwips == 0);
        if (columns[i].widthTwips > 0) view->setColumnWidth(column, twips::toPixels(columns[i].widthTwips));
    }
}
