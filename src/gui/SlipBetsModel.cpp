/*
 * Presents the bets of one loaded slip as a two-column table, place and bet text, reading each
 * line from the shared slip only when the view asks for it. setSlip swaps the slip inside a model
 * reset; until it is first called the model has no rows, no columns and no header.
 */
#include "SlipBetsModel.h"

#include <algorithm>
#include <climits>

#include "betting/LoadedSlip.h"

void SlipBetsModel::setSlip(std::shared_ptr<const LoadedSlip> slip) {
    beginResetModel();
    // A null slip becomes an empty one, so after the first call slip_ is never null and the view
    // shows headers over no rows.
    slip_ = slip ? std::move(slip) : std::make_shared<const LoadedSlip>();
    endResetModel();
}

int SlipBetsModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !slip_) return 0;
    // A view counts rows in int; a longer slip shows its first INT_MAX bets.
    return static_cast<int>(std::min<std::size_t>(slip_->size(), INT_MAX));
}

int SlipBetsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !slip_ ? 0 : 2;
}

QVariant SlipBetsModel::data(const QModelIndex& index, int role) const {
    // Rows beyond the int limit that rowCount reports are answered with nothing.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(index.column() == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    if (role != Qt::DisplayRole) return {};
    const auto row = static_cast<std::size_t>(index.row());
    // Places count from 1: the bet at index 0 shows as "1".
    return index.column() == 0 ? QVariant(QString::number(row + 1)) : QVariant(slip_->betText(row));
}

QVariant SlipBetsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || !slip_) return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(section == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    if (role != Qt::DisplayRole) return {};
    return section == 0 ? QStringLiteral("注号") : QStringLiteral("结果");
}
