#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "records/DrawRecord.h"

// The draw list of the prize-check window: the newest issue at the top; the third column repeats the issue
// and is kept out of view.
class DrawListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // draws in ascending issue order, as the draw table gives them
    void setDraws(const std::vector<Draw>& draws);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<Draw> newestFirst_;
};
