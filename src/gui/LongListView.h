#pragma once

#include <QAbstractItemView>

class QHeaderView;

// A report list for models of millions of rows: every row has the same height and the view keeps state only
// for the rows on screen (a QTableView's row header holds a few bytes for every row). It scrolls by whole
// rows, shows the columns under a header, and selects one row at a time. Home and End (with or without
// Ctrl) go to the first and the last row.
class LongListView final : public QAbstractItemView {
    Q_OBJECT
public:
    explicit LongListView(QWidget* parent);

    void setModel(QAbstractItemModel* model) override;
    void reset() override;

    QHeaderView* horizontalHeader() const { return header_; }
    void setColumnWidth(int column, int width);
    int columnWidth(int column) const;
    void setColumnHidden(int column, bool hide);
    bool isColumnHidden(int column) const;
    void setRowHeight(int height);
    int rowHeight() const { return rowHeight_; }
    // The first row on screen.
    int topRow() const;

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;

private:
    int rowCount() const;
    // Rows that fit the viewport whole (at least one).
    int fullyVisibleRows() const;
    int rowAtY(int y) const;
    int firstVisibleColumn() const;
    int currentColumn() const;
    QModelIndex rowIndex(int row, int column) const;
    void paintRow(QPainter& painter, int row, int y);

    QHeaderView* header_ = nullptr;
    int rowHeight_ = 20;
};
