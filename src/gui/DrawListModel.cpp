/*
 * Holds a reversed copy of the draws so that row 0 is the newest issue. It serves them as three
 * columns: the issue, the draw number, and the issue again.
 */
#include "DrawListModel.h"

void DrawListModel::setDraws(const std::vector<Draw>& draws) {
    beginResetModel();
    // Copied in reverse: given issues 101, 102 and 103, the rows read 103, 102, 101.
    newestFirst_.assign(draws.rbegin(), draws.rend());
    endResetModel();
}

int DrawListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(newestFirst_.size());
}

int DrawListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 3;
}

QVariant DrawListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(index.column() == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    if (role != Qt::DisplayRole) return {};
    const Draw& draw = newestFirst_[size_t(index.row())];
    // Any column but 1 shows the issue, which is how column 2 repeats it.
    return index.column() == 1 ? draw.number : QString::number(draw.issue);
}

QVariant DrawListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(section == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    if (role != Qt::DisplayRole) return {};
    return section == 1 ? QStringLiteral("开奖结果") : QStringLiteral("期号");
}
