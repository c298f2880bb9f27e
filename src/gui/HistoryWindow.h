#pragma once

#include <QDialog>
#include <functional>
#include <vector>

#include "analysis/AnalysisTable.h"
#include "analysis/DrawRange.h"

class QGroupBox;
class QRadioButton;
class QTableView;

// What every history window shares: a fixed client size centred on the screen, no minimise or maximise
// button, the range frame "范围选择", and list views laid out from column widths in twips.
class HistoryWindow : public QDialog {
    Q_OBJECT
public:
    DrawRange range() const { return range_; }

protected:
    HistoryWindow(const QString& caption, int widthTwips, int heightTwips, QWidget* parent);

    // The frame with "最近50期", "最近100期" (selected), "最近200期" and "全部". onRangeChosen runs after the
    // range has changed.
    struct RangeFrame {
        QGroupBox* frame = nullptr;
        QRadioButton* latest50 = nullptr;
        QRadioButton* latest100 = nullptr;
        QRadioButton* latest200 = nullptr;
        QRadioButton* all = nullptr;
    };
    RangeFrame addRangeFrame(int widthTwips, std::function<void()> onRangeChosen);

    static QTableView* addListView(QWidget* parent);
    static void applyColumns(QTableView* view, const std::vector<TableColumn>& columns);

private:
    DrawRange range_ = DrawRange::Latest100;
};
