#pragma once

#include <QAbstractTableModel>

#include "analysis/AnalysisTable.h"

// The rows of a pattern or parity table for a list view; replaced whole at every build.
class AnalysisTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit AnalysisTableModel(QObject* parent = nullptr);

    void setTable(AnalysisTable table);
    const AnalysisTable& table() const { return table_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    AnalysisTable table_;
};
