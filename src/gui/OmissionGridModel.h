#pragma once

#include <QAbstractTableModel>

#include "BallIcons.h"
#include "analysis/AnalysisTable.h"
#include "analysis/OmissionGrid.h"

// The digit-distribution grid for a list view: a hidden issue column, 期号, 结果, 遗漏总值 and the 70 cells
// "0" to "9" of each position. A drawn digit's cell holds its ball and no text.
class OmissionGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kFirstCellColumn = 4;
    static constexpr int kColumns = kFirstCellColumn + kGridCells;

    explicit OmissionGridModel(QObject* parent = nullptr);

    static std::vector<TableColumn> columns();

    void setRows(std::vector<OmissionGridRow> rows);
    const std::vector<OmissionGridRow>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<OmissionGridRow> rows_;
    BallIcons balls_;
};
