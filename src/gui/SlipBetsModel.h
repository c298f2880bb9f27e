#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <vector>

// The bets of the loaded slip with their places (1 for the first). It shows no columns until a slip has
// been asked for.
class SlipBetsModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setBets(std::vector<QString> bets);
    const std::vector<QString>& bets() const { return bets_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    bool hasColumns_ = false;
    std::vector<QString> bets_;
};
