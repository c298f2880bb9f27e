/*
 * Presents a BetList as a two-column read-only table, asking the list for a row's running number
 * and bet text only when the view asks for that cell. setBetList swaps the list inside a model
 * reset, so views drop any rows they hold.
 */
#include "BetListModel.h"

#include <climits>

#include "betting/BetList.h"

BetListModel::BetListModel(QObject* parent) : QAbstractTableModel(parent) {}

void BetListModel::setBetList(const BetList* list) {
    beginResetModel();
    list_ = list;
    endResetModel();
}

int BetListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || list_ == nullptr) return 0;
    // A view counts rows in int; a longer list shows its first INT_MAX rows.
    return static_cast<int>(std::min<std::size_t>(list_->size(), INT_MAX));
}

int BetListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant BetListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || list_ == nullptr) return {};
    // A valid index has a non-negative row below rowCount, so the cast is exact.
    const auto row = static_cast<std::size_t>(index.row());
    if (role == Qt::DisplayRole) {
        // Column 0 shows the running number; every other column, in practice column 1, shows the
        // bet text.
        if (index.column() == 0) return QString::number(list_->runningNumber(row));
        return list_->betText(row);
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(index.column() == 0 ? Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter)
                                                       : Qt::Alignment(Qt::AlignCenter));
    return {};
}

QVariant BetListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::DisplayRole) return section == 0 ? QStringLiteral("注码") : QStringLiteral("结果");
    // Header alignment matches the cells of the same column.
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(section == 0 ? Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter)
                                                : Qt::Alignment(Qt::AlignCenter));
    return {};
}
