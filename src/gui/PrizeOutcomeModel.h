#pragma once

#include <QAbstractListModel>

#include "betting/PrizeOutcome.h"

// The lines of the prize check's outcome box, made when they are shown.
class PrizeOutcomeModel final : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void add(SlipCheck check);
    const PrizeOutcome& outcome() const { return outcome_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    PrizeOutcome outcome_;
};
