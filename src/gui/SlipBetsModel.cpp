#include "SlipBetsModel.h"

void SlipBetsModel::setBets(std::vector<QString> bets) {
    beginResetModel();
    hasColumns_ = true;
    bets_ = std::move(bets);
    endResetModel();
}

int SlipBetsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(bets_.size());
}

int SlipBetsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !hasColumns_ ? 0 : 2;
}

QVariant SlipBetsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(index.column() == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    if (role != Qt::DisplayRole) return {};
    return index.column() == 0 ? QVariant(QString::number(index.row() + 1))
                               : QVariant(bets_[size_t(index.row())]);
}

QVariant SlipBetsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || !hasColumns_) return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(section == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    if (role != Qt::DisplayRole) return {};
    return section == 0 ? QStringLiteral("注号") : QStringLiteral("结果");
}
