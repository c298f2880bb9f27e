/*
 * Serves the digit-distribution grid to a list view: setRows replaces all rows at once inside a
 * model reset, and data answers each cell from the stored OmissionGridRow. The first four columns
 * show the row's issue (twice, the first column being the hidden one), drawn number and total.
 * Each further column is one digit of one position. A drawn digit's cell gets its coloured ball
 * from the shared BallIcons; any other cell shows its count as text.
 */
#include "OmissionGridModel.h"

OmissionGridModel::OmissionGridModel(QObject* parent) : QAbstractTableModel(parent) {}

std::vector<TableColumn> OmissionGridModel::columns() {
    // The first column has width 0, which keeps it out of sight; the other three fixed columns
    // take 900 each.
    std::vector<TableColumn> columns{{QStringLiteral("期号"), 0},
                                     {QStringLiteral("期号"), 900},
                                     {QStringLiteral("结果"), 900},
                                     {QStringLiteral("遗漏总值"), 900}};
    // Captions repeat "0" to "9" for each position: cell 13 is captioned "3".
    for (int i = 0; i < kGridCells; ++i) columns.push_back({QString::number(i % 10), 370});
    return columns;
}

void OmissionGridModel::setRows(std::vector<OmissionGridRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int OmissionGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int OmissionGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant OmissionGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    // The index comes from this model, so its row lies in rows_.
    const OmissionGridRow& row = rows_[static_cast<size_t>(index.row())];
    const int column = index.column();
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(column == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    if (column < kFirstCellColumn) {
        if (role != Qt::DisplayRole) return {};
        switch (column) {
            case 0:
            case 1:
                // Columns 0 and 1 both show the issue.
                return QString::number(row.issue);
            case 2:
                return row.number;
            default:
                return QString::number(row.total);
        }
    }
    // Cells run ten to a position, positions counted from 1: column 27 is cell 23, position 3,
    // digit 3.
    const int cell = column - kFirstCellColumn;
    const int position = cell / 10 + 1;
    const int digit = cell % 10;
    if (row.isDrawn(position, digit)) {
        if (role == Qt::DecorationRole) return balls_.ball(ballColourLetter(position), digit);
        return {};
    }
    if (role == Qt::DisplayRole) return QString::number(row.cell(position, digit));
    return {};
}

QVariant OmissionGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumns) return {};
    if (role == Qt::DisplayRole) {
        // Built on the first call and reused by later calls, since the captions never change.
        static const std::vector<TableColumn> captions = columns();
        return captions[static_cast<size_t>(section)].caption;
    }
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignCenter);
    return {};
}
