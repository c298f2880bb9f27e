#pragma once

#include <QAbstractTableModel>

class BetList;

// The bet list as the two columns 注码 and 结果, read straight from the run's compact result: no item
// per bet, so ten million rows cost only the result itself.
class BetListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit BetListModel(QObject* parent);

    // The list must outlive the model's use of it; nullptr shows no rows.
    void setBetList(const BetList* list);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const BetList* list_ = nullptr;
};
