#pragma once

#include <QAbstractTableModel>
#include <memory>

class LoadedSlip;

// The bets of the loaded slip with their places (1 for the first), read from the slip when shown. It shows
// no columns until a slip has been asked for.
class SlipBetsModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // A slip name that matched nothing gives an empty slip.
    void setSlip(std::shared_ptr<const LoadedSlip> slip);
    const std::shared_ptr<const LoadedSlip>& slip() const { return slip_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::shared_ptr<const LoadedSlip> slip_;
};
