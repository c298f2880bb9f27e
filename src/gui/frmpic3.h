#pragma once

#include "HistoryWindow.h"
#include "OmissionGridModel.h"
#include "records/DrawDatabase.h"

// The digit-distribution window: the omission grid of the draws in range, newest at the top.
class frmpic3 : public HistoryWindow {
    Q_OBJECT
public:
    frmpic3(DrawDatabase database, int typeId, QWidget* parent = nullptr);

    // Rebuilds the grid for the current range.
    void AddView();

    QRadioButton* Option5 = nullptr;
    QRadioButton* Option6 = nullptr;
    QRadioButton* Option7 = nullptr;
    QRadioButton* Option8 = nullptr;
    QTableView* ListView3 = nullptr;

    const OmissionGridModel& grid() const { return *model_; }

private:
    DrawDatabase database_;
    int typeId_;
    OmissionGridModel* model_ = nullptr;
};
