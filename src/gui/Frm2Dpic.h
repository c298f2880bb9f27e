#pragma once

#include "HistoryWindow.h"
#include "analysis/RefChart.h"
#include "records/DrawDatabase.h"

class QChartView;

// The reference chart window: the curve or the frequency bars of the indicator a reference request chose.
class Frm2Dpic : public HistoryWindow {
    Q_OBJECT
public:
    Frm2Dpic(DrawDatabase database, int typeId, int refChartId, QWidget* parent = nullptr);

    // Draws the curve into MSChart1.
    void ChangeOpt();
    // Draws the frequency bars into MSChart2.
    void ChangeOpt2();

    QRadioButton* Option5 = nullptr;
    QRadioButton* Option6 = nullptr;
    QRadioButton* Option3 = nullptr;
    QRadioButton* Option8 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QChartView* MSChart1 = nullptr;
    QChartView* MSChart2 = nullptr;

    const CurveChart& shownCurve() const { return curve_; }

private:
    void drawChosenType();
    void showCurve();
    void showBars();

    DrawDatabase database_;
    int typeId_;
    int refChartId_;
    CurveChart curve_;
    BarChart bars_;
};
