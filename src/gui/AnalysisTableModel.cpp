/*
 * Exposes an AnalysisTable as a flat Qt table model: rows come from table_.rows, and the column
 * count and headers come from table_.columns.
 */
#include "AnalysisTableModel.h"

AnalysisTableModel::AnalysisTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void AnalysisTableModel::setTable(AnalysisTable table) {
    // The reset brackets make attached views drop every index and read the counts again, since the
    // new table may have another shape.
    beginResetModel();
    table_ = std::move(table);
    endResetModel();
}

int AnalysisTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent would be a cell asking for children, and a flat table has none.
    return parent.isValid() ? 0 : static_cast<int>(table_.rows.size());
}

int AnalysisTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(table_.columns.size());
}

QVariant AnalysisTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole) return table_.rows[static_cast<size_t>(index.row())].value(index.column());
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(index.column() == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    return {};
}

QVariant AnalysisTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only horizontal headers exist, and a section out of range gives an empty value.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    if (role == Qt::DisplayRole) return table_.columns[static_cast<size_t>(section)].caption;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(section == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    return {};
}
