#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "indicators/IndicatorValue.h"
#include "records/DrawRecord.h"

// A fixed value axis of the curve.
struct ValueAxisRange {
    int minimum = 0;
    int maximum = 0;
    bool operator==(const ValueAxisRange&) const = default;
};

// The two windows whose 参考 buttons and clickable captions ask for reference charts.
enum class ReferenceSender { MainWindow, AdvancedConditions };

// What a RefChartId selects: the title, the curve's value axis (none: automatic) and the largest value
// that gets a bar; and the 参考 button of each sender that asks for it (-1: none).
struct RefChart {
    int id = 0;
    QString title;
    std::optional<ValueAxisRange> curveAxis;
    int barMax = 0;
    int mainWindowButton = -1;
    int advancedButton = -1;
};

// nullptr for an id that no request sends.
const RefChart* findRefChart(int refChartId);

// The chart that the sender's 参考 button of this index asks for; nullptr for a button that opens another
// window.
const RefChart* refChartRequestedBy(ReferenceSender sender, int button);

// The indicator of the id for one draw; previous is the draw before it ("0000000" for the oldest).
IndicatorValue refChartValue(int refChartId, const QString& draw, const QString& previous);

// The previous draw of the oldest draw of a range.
inline const QString kFirstPreviousDraw = QStringLiteral("0000000");

struct CurvePoint {
    QString label;             // " 1", " 2", ...: the row number, oldest first
    std::optional<int> value;  // none when the indicator gives no number
    bool operator==(const CurvePoint&) const = default;
};

struct CurveChart {
    QString title;
    std::optional<ValueAxisRange> axis;  // none: automatic
    std::vector<CurvePoint> points;
};

// Where a point's value label stands by preference, on a side its two line segments leave clear: above a
// peak (or a level stretch), below a valley, upper left of a point on a rising stretch (or lower right),
// upper right of one on a falling stretch (or lower left).
enum class CurveLabelSide { Above, Below, UpperLeft, UpperRight, LowerLeft, LowerRight };

// One side per point, the points without a value included (their neighbours are the nearest points with
// one, as the line runs).
std::vector<CurveLabelSide> curveLabelSides(const std::vector<CurvePoint>& points);

// The sides to try for a label, best first, when the preferred one is taken by a neighbour's label.
std::vector<CurveLabelSide> curveLabelFallbacks(CurveLabelSide preferred);

struct Bar {
    QString label;  // "0 ", "1 ", ...
    int count = 0;
    bool operator==(const Bar&) const = default;
};

struct BarChart {
    QString title;
    std::vector<Bar> bars;  // values 0 to barMax, in order
};

// draws oldest first.
CurveChart buildCurveChart(int refChartId, const std::vector<Draw>& draws);
BarChart buildBarChart(int refChartId, const std::vector<Draw>& draws);
