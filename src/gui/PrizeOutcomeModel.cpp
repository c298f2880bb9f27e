#include "PrizeOutcomeModel.h"

#include <algorithm>
#include <climits>

void PrizeOutcomeModel::add(SlipCheck check) {
    beginResetModel();
    outcome_.add(std::move(check));
    endResetModel();
}

int PrizeOutcomeModel::rowCount(const QModelIndex& parent) const {
    // A view counts rows in int; a longer outcome shows its first INT_MAX lines.
    return parent.isValid() ? 0 : static_cast<int>(std::min<std::size_t>(outcome_.lineCount(), INT_MAX));
}

QVariant PrizeOutcomeModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
    return outcome_.line(static_cast<std::size_t>(index.row()));
}
