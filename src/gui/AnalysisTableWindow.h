#pragma once

#include <array>

#include "AnalysisTableModel.h"
#include "HistoryWindow.h"
#include "records/DrawDatabase.h"

class QTabBar;

// The one design of the two analysis-table windows, which differ only in the order of their tabs.
class AnalysisTableWindow : public HistoryWindow {
    Q_OBJECT
public:
    // 0 builds the pattern table, any other value the parity table, over the current range.
    void AddView(int nflag);
    // Rebuilds the table of the selected tab.
    void ChangeOpt();

    QRadioButton* Option5 = nullptr;
    QRadioButton* Option6 = nullptr;
    QRadioButton* Option7 = nullptr;
    QRadioButton* Option8 = nullptr;
    QTabBar* TabStrip1 = nullptr;
    QTableView* ListView2 = nullptr;

    const AnalysisTable& shownTable() const { return model_->table(); }

protected:
    AnalysisTableWindow(DrawDatabase database, int typeId, std::array<AnalysisTableKind, 2> tabs,
                        QWidget* parent);

private:
    AnalysisTableKind selectedKind() const;

    DrawDatabase database_;
    int typeId_;
    std::array<AnalysisTableKind, 2> tabs_;
    AnalysisTableModel* model_ = nullptr;
};
