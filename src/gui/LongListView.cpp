/*
 * Implements a QAbstractItemView that computes every position as a row index times one fixed row
 * height. The vertical scroll bar's value is the index of the top row, not a pixel count. Column
 * positions, widths and hiding come from a private QHeaderView that shares the model and is placed
 * above the viewport. updateGeometries recomputes both scroll ranges and is rerun after model,
 * reset, row-height, column and row-count changes. Painting asks the item delegate for the cells
 * of on-screen rows only.
 */
#include "LongListView.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <climits>

namespace {

// Pixel positions of rows far from the top one do not fit an int; they only need to lie off screen.
int clampedToInt(qint64 value) {
    // Clamping to half the int range leaves room for the few pixels later added to the result. For
    // example, 200,000,000 rows below the top at height 20 would be 4e9 pixels; it becomes about
    // 1.07e9.
    return static_cast<int>(std::clamp<qint64>(value, INT_MIN / 2, INT_MAX / 2));
}

}  // namespace

LongListView::LongListView(QWidget* parent)
    : QAbstractItemView(parent), header_(new QHeaderView(Qt::Horizontal, this)) {
    header_->setSectionsClickable(false);
    header_->setHighlightSections(false);
    header_->setSectionResizeMode(QHeaderView::Fixed);
    // A column resize changes the header's length, so the horizontal scroll range and the picture
    // must follow.
    connect(header_, &QHeaderView::sectionResized, this, [this] {
        updateGeometries();
        viewport()->update();
    });
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerItem);
    // Runs before any model is set, when rowCount is 0, so the first geometry pass gives empty
    // scroll ranges.
    setRowHeight(20);
}

void LongListView::setModel(QAbstractItemModel* model) {
    QAbstractItemView::setModel(model);
    // The header reads the column count and captions from the same model.
    header_->setModel(model);
    updateGeometries();
}

void LongListView::reset() {
    QAbstractItemView::reset();
    // The scroll range is set at once, so a list that shrank never shows rows it no longer has.
    updateGeometries();
}

void LongListView::setColumnWidth(int column, int width) {
    header_->resizeSection(column, width);
}

int LongListView::columnWidth(int column) const {
    return header_->sectionSize(column);
}

void LongListView::setColumnHidden(int column, bool hide) {
    header_->setSectionHidden(column, hide);
    updateGeometries();
    viewport()->update();
}

bool LongListView::isColumnHidden(int column) const {
    return header_->isSectionHidden(column);
}

void LongListView::setRowHeight(int height) {
    // Keeping the height at least 1 means the divisions by rowHeight_ in fullyVisibleRows, rowAtY,
    // paintEvent and visualRegionForSelection never divide by zero.
    rowHeight_ = std::max(1, height);
    updateGeometries();
    viewport()->update();
}

int LongListView::topRow() const {
    return verticalScrollBar()->value();
}

int LongListView::rowCount() const {
    return model() ? model()->rowCount(rootIndex()) : 0;
}

int LongListView::fullyVisibleRows() const {
    // For example, a 450-pixel viewport with 20-pixel rows gives 22; the partly shown 23rd row is
    // not counted.
    return std::max(1, viewport()->height() / rowHeight_);
}

int LongListView::rowAtY(int y) const {
    if (y < 0) return -1;
    // The sum is done in 64 bits. For example, top 1000, y 45 and height 20 give row 1002; a row
    // at or past rowCount gives -1.
    const qint64 row = qint64(topRow()) + y / rowHeight_;
    return row < rowCount() ? static_cast<int>(row) : -1;
}

int LongListView::firstVisibleColumn() const {
    const int columns = model() ? model()->columnCount(rootIndex()) : 0;
    for (int column = 0; column < columns; ++column)
        if (!header_->isSectionHidden(column)) return column;
    return -1;
}

int LongListView::currentColumn() const {
    const QModelIndex current = currentIndex();
    // When there is no current index, or its column is hidden, the first shown column is used
    // instead.
    return current.isValid() && !isIndexHidden(current) ? current.column() : firstVisibleColumn();
}

QModelIndex LongListView::rowIndex(int row, int column) const {
    if (!model() || row < 0 || column < 0) return {};
    return model()->index(row, column, rootIndex());
}

QRect LongListView::visualRect(const QModelIndex& index) const {
    if (!index.isValid() || index.parent() != rootIndex() || isIndexHidden(index)) return {};
    // For example, row 1005 with top row 1000 and height 20 lies at y 100; rows above the top get
    // negative y.
    const int y = clampedToInt((qint64(index.row()) - topRow()) * rowHeight_);
    return QRect(header_->sectionViewportPosition(index.column()), y, header_->sectionSize(index.column()),
                 rowHeight_);
}

void LongListView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid()) return;
    const int row = index.row();
    const int page = fullyVisibleRows();
    int top = topRow();
    // The new top may be negative or past the scroll range; setValue clamps it. For EnsureVisible
    // with top 1000, page 22 and row 1030, top becomes 1009, which makes the row the last whole
    // row on screen.
    switch (hint) {
        case PositionAtTop:
            top = row;
            break;
        case PositionAtBottom:
            top = row - page + 1;
            break;
        case PositionAtCenter:
            top = row - page / 2;
            break;
        case EnsureVisible:
            if (row < top)
                top = row;
            else if (row >= top + page)
                top = row - page + 1;
            break;
    }
    verticalScrollBar()->setValue(top);

    if (isIndexHidden(index)) return;
    const int left = header_->sectionPosition(index.column());
    const int right = left + header_->sectionSize(index.column());
    QScrollBar* bar = horizontalScrollBar();
    if (left < bar->value())
        bar->setValue(left);
    else if (right > bar->value() + viewport()->width())
        bar->setValue(std::min(left, right - viewport()->width()));
}

QModelIndex LongListView::indexAt(const QPoint& point) const {
    const int row = rowAtY(point.y());
    const int column = header_->logicalIndexAt(point.x());
    return row < 0 || column < 0 ? QModelIndex() : rowIndex(row, column);
}

QModelIndex LongListView::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
    const int rows = rowCount();
    const int column = currentColumn();
    if (rows == 0 || column < 0) return {};
    const QModelIndex current = currentIndex();
    // With no current row, MoveEnd starts at the last row and every other move starts at the
    // first.
    if (!current.isValid()) return rowIndex(action == MoveEnd ? rows - 1 : 0, column);
    const int row = current.row();
    const int page = fullyVisibleRows();
    switch (action) {
        case MoveUp:
        case MovePrevious:
            return rowIndex(std::max(0, row - 1), column);
        case MoveDown:
        case MoveNext:
            return rowIndex(std::min(rows - 1, row + 1), column);
        case MovePageUp:
            return rowIndex(std::max(0, row - page), column);
        case MovePageDown:
            // The 64-bit sum keeps a page step from a row near INT_MAX from overflowing before the
            // min.
            return rowIndex(static_cast<int>(std::min<qint64>(rows - 1, qint64(row) + page)), column);
        case MoveHome:
            return rowIndex(0, column);
        case MoveEnd:
            return rowIndex(rows - 1, column);
        case MoveLeft:
        case MoveRight: {
            const int step = action == MoveLeft ? -1 : 1;
            const int columns = model()->columnCount(rootIndex());
            // Left and Right skip hidden columns. At the outermost shown column the current index
            // is returned unchanged.
            for (int c = column + step; c >= 0 && c < columns; c += step)
                if (!header_->isSectionHidden(c)) return rowIndex(row, c);
            return current;
        }
    }
    return current;
}

int LongListView::horizontalOffset() const {
    return horizontalScrollBar()->value();
}

int LongListView::verticalOffset() const {
    return clampedToInt(qint64(topRow()) * rowHeight_);
}

bool LongListView::isIndexHidden(const QModelIndex& index) const {
    return header_->isSectionHidden(index.column());
}

void LongListView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
    const QRect area = rect.normalized();
    const int rows = rowCount();
    const int columns = model() ? model()->columnCount(rootIndex()) : 0;
    if (rows == 0 || columns == 0) return;
    // A rectangle starting below the last row selects nothing. One ending below the last row
    // selects through the last row. Each selection spans every column, so whole rows are always
    // selected.
    const int first = rowAtY(std::max(0, area.top()));
    if (first < 0) return;
    const int last = rowAtY(area.bottom());
    const QItemSelection selection(rowIndex(first, 0), rowIndex(last < 0 ? rows - 1 : last, columns - 1));
    selectionModel()->select(selection, command);
}

QRegion LongListView::visualRegionForSelection(const QItemSelection& selection) const {
    const int top = topRow();
    // One row past the last whole row, to cover a partly shown row at the bottom.
    const int bottom = top + viewport()->height() / rowHeight_ + 1;
    QRegion region;
    for (const QItemSelectionRange& range : selection) {
        if (range.parent() != rootIndex()) continue;
        const int first = std::max(range.top(), top);
        const int last = std::min(range.bottom(), bottom);
        if (first > last) continue;
        // Selection is always by whole rows, so each range is marked across the full viewport
        // width.
        region += QRect(0, (first - top) * rowHeight_, viewport()->width(), (last - first + 1) * rowHeight_);
    }
    return region;
}

void LongListView::updateGeometries() {
    // A hidden header gets zero height, so the viewport moves up into its place.
    const int headerHeight = header_->isVisibleTo(this) ? header_->sizeHint().height() : 0;
    setViewportMargins(0, headerHeight, 0, 0);
    const QRect area = viewport()->geometry();
    header_->setGeometry(area.left(), area.top() - headerHeight, area.width(), headerHeight);

    const int page = fullyVisibleRows();
    // The maximum is rowCount minus a page, so the last page ends with the last row. For example,
    // 1000 rows and a page of 22 give a maximum of 978, which shows rows 978 to 999.
    verticalScrollBar()->setRange(0, std::max(0, rowCount() - page));
    verticalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setPageStep(page);

    const int width = header_->length();
    horizontalScrollBar()->setRange(0, std::max(0, width - area.width()));
    horizontalScrollBar()->setSingleStep(std::max(1, rowHeight_));
    horizontalScrollBar()->setPageStep(area.width());
    // The header's offset follows the scroll bar, which may have been clamped by the new range.
    header_->setOffset(horizontalScrollBar()->value());
    QAbstractItemView::updateGeometries();
}

void LongListView::scrollContentsBy(int, int) {
    // The deltas are ignored: the whole viewport is repainted from topRow, and the header only
    // follows the horizontal value.
    header_->setOffset(horizontalScrollBar()->value());
    viewport()->update();
}

void LongListView::rowsInserted(const QModelIndex& parent, int start, int end) {
    QAbstractItemView::rowsInserted(parent, start, end);
    updateGeometries();
    viewport()->update();
}

void LongListView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
    QAbstractItemView::rowsAboutToBeRemoved(parent, start, end);
    // The row count drops only after this; the layout waits for the event loop.
    scheduleDelayedItemsLayout();
}

void LongListView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const int rows = rowCount();
    const int top = topRow();
    // For example, a paint rectangle from y 40 to 99 with top row 1000 and height 20 paints rows
    // 1002 to 1004, stopping at the last row.
    const int firstOnScreen = top + std::max(0, event->rect().top()) / rowHeight_;
    const int lastOnScreen = top + event->rect().bottom() / rowHeight_;
    for (int row = firstOnScreen; row <= lastOnScreen && row < rows; ++row)
        paintRow(painter, row, (row - top) * rowHeight_);
}

void LongListView::paintRow(QPainter& painter, int row, int y) {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // Selection is checked once per row because this view selects whole rows.
    const bool selected = selectionModel() && selectionModel()->isRowSelected(row, rootIndex());
    const QModelIndex current = currentIndex();
    const int columns = model()->columnCount(rootIndex());
    for (int column = 0; column < columns; ++column) {
        if (header_->isSectionHidden(column)) continue;
        const QModelIndex index = rowIndex(row, column);
        QStyleOptionViewItem cell = option;
        cell.rect =
            QRect(header_->sectionViewportPosition(column), y, header_->sectionSize(column), rowHeight_);
        if (selected) cell.state |= QStyle::State_Selected;
        if (index == current && hasFocus()) cell.state |= QStyle::State_HasFocus;
        // Only the current cell gets the focus state, and only while the view has focus; each cell
        // is drawn by the delegate chosen for its index.
        itemDelegateForIndex(index)->paint(&painter, cell, index);
    }
}
