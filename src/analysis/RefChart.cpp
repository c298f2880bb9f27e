/*
 * Keeps the fixed table of reference charts and computes their data. refChartValue picks one
 * indicator per chart id. forEachValue walks the draws oldest first and pairs each draw with the
 * one before it, with kFirstPreviousDraw standing in before the oldest. buildCurveChart turns the
 * values into numbered points and buildBarChart counts them into bars 0 to barMax. curveLabelSides
 * and curveLabelFallbacks choose where a point's label goes from the slopes of its two
 * neighbouring segments.
 */
#include "RefChart.h"

#include <array>

#include "IndicatorText.h"
#include "indicators/BetLength.h"

namespace {

// The axis shared by the count charts, 0 to 8. It is also the fallback axis for an unknown id.
constexpr ValueAxisRange kCountAxis{0, 8};

// Built once, on first use. The ids have gaps, so findRefChart and refChartRequestedBy search by
// id rather than by index. A button of -1 means that sender never asks for the chart.
const std::array<RefChart, 16>& refCharts() {
    static const std::array<RefChart, 16> charts{{
        // id, title, curve axis, largest bar, main-window button, advanced-conditions button
        {0, QStringLiteral("奇码数参考图"), kCountAxis, 7, 0, -1},
        {2, QStringLiteral("小码数参考图"), kCountAxis, 7, 2, -1},
        {4, QStringLiteral("质号数参考图"), kCountAxis, 7, 4, -1},
        {5, QStringLiteral("合分值参考图"), std::nullopt, 63, 5, 6},
        {6, QStringLiteral("新码数参考图"), kCountAxis, 7, 6, -1},
        {7, QStringLiteral("孤码数参考图"), kCountAxis, 7, 7, -1},
        {8, QStringLiteral("左斜数参考图"), kCountAxis, 7, 8, -1},
        {9, QStringLiteral("右斜数参考图"), kCountAxis, 7, 9, -1},
        {10, QStringLiteral("斜码数参考图"), kCountAxis, 7, 10, -1},
        {11, QStringLiteral("连号数参考图"), kCountAxis, 6, 11, -1},
        {12, QStringLiteral("大小差参考图"), ValueAxisRange{0, 10}, 9, 12, -1},
        {26, QStringLiteral("断点数参考图"), kCountAxis, 9, -1, 13},
        {27, QStringLiteral("邻号间距和参考图"), ValueAxisRange{0, 45}, 45, -1, 14},
        {28, QStringLiteral("数字AC值参考图"), ValueAxisRange{0, 15}, 15, -1, 15},
        {29, QStringLiteral("重号个数参考图"), kCountAxis, 9, -1, 16},
        {30, QStringLiteral("和尾数参考图"), ValueAxisRange{0, 10}, 9, -1, 17},
    }};
    return charts;
}

// The number a value plots as; the last digit of the sum comes as a one-character text.
std::optional<int> plottedNumber(const IndicatorValue& value) {
    // A text value counts only when it parses as an integer, e.g. "7" gives 7. Any other text, or
    // no value, leaves the point without a value.
    if (value.isNumber()) return value.asNumber();
    if (value.isText()) {
        bool ok = false;
        const int n = QString::fromStdU16String(value.asText()).toInt(&ok);
        if (ok) return n;
    }
    return std::nullopt;
}

// The bar a value lands on: the one whose number has the value's decimal text, if any.
std::optional<int> barOf(const IndicatorValue& value, int barMax) {
    const QString text = valueText(value);
    bool ok = false;
    const int k = text.toInt(&ok);
    // Needs the canonical decimal text: "07" parses as 7 but is not "7", so it gets no bar. Empty
    // text (no value) and numbers outside 0..barMax get none either.
    if (!ok || k < 0 || k > barMax || QString::number(k) != text) return std::nullopt;
    return k;
}

template <typename Visit>
void forEachValue(int refChartId, const std::vector<Draw>& draws, Visit&& visit) {
    // Each pointer targets either the constant or an element of draws, and both outlive the loop.
    const QString* previous = &kFirstPreviousDraw;
    for (const Draw& draw : draws) {
        visit(refChartValue(refChartId, draw.number, *previous));
        previous = &draw.number;
    }
}

}  // namespace

const RefChart* findRefChart(int refChartId) {
    for (const RefChart& chart : refCharts())
        if (chart.id == refChartId) return &chart;
    return nullptr;
}

const RefChart* refChartRequestedBy(ReferenceSender sender, int button) {
    for (const RefChart& chart : refCharts()) {
        const int sent =
            sender == ReferenceSender::MainWindow ? chart.mainWindowButton : chart.advancedButton;
        // button >= 0 keeps a caller's -1 from matching the table's -1 "no button" entries.
        if (button >= 0 && sent == button) return &chart;
    }
    return nullptr;
}

IndicatorValue refChartValue(int refChartId, const QString& draw, const QString& previous) {
    const Str str = asStr(draw);
    const Str str2 = asStr(previous);
    switch (refChartId) {
        case 0:
            return FunAdd1a(str);
        case 2:
            return FunNum11(str);
        case 4:
            return FunAdd8(str);
        case 5:
            return FunAdd3(str);
        case 6:
            return FunNum1(str, str2);
        case 7:
            return FunNum2(str, str2);
        case 8:
            return FunNum3(str, str2);
        case 9:
            return FunNum4(str, str2);
        case 10:
            return FunNum5(str, str2);
        case 11:
            return FunAdd13(str.substr(0, BetLength));  // the chart looks at the first seven characters only
        case 12:
            return FunNumdx(str);
        case 26:
            return FunV4(str);
        case 27:
            return FunV3(str);
        case 28:
            return FunV5(str);
        case 29:
            return FunV1(str);
        case 30:
            return FunV2(str);
        default:
            // An unknown id gives an empty value, which yields pointless curve points and no bar
            // counts.
            return {};
    }
}

CurveChart buildCurveChart(int refChartId, const std::vector<Draw>& draws) {
    const RefChart* chart = findRefChart(refChartId);
    CurveChart curve;
    if (chart != nullptr) {
        curve.title = chart->title;
        curve.axis = chart->curveAxis;
    } else {
        // An unknown id also keeps the empty title. Id 5 has no axis in the table, so its curve
        // scales automatically.
        curve.axis = kCountAxis;  // every id but the digit sum has a fixed axis
    }
    curve.points.reserve(draws.size());
    forEachValue(refChartId, draws, [&](const IndicatorValue& value) {
        curve.points.push_back(
            {QStringLiteral(" ") + QString::number(curve.points.size() + 1), plottedNumber(value)});
    });
    return curve;
}

// Points without a value keep Above and are skipped, and previous is not updated for them, so
// their neighbours link across the gap. For values 2, 5, 3: the 5 has back -3 and ahead -2, so it
// is a peak and goes Above. The 2 has no back (0) and ahead 3, so it goes Below. In 1, 2, 3, the 2
// has back -1 and ahead 1, so it goes UpperLeft.
std::vector<CurveLabelSide> curveLabelSides(const std::vector<CurvePoint>& points) {
    std::vector<CurveLabelSide> sides(points.size(), CurveLabelSide::Above);
    std::optional<int> previous;
    for (size_t i = 0; i < points.size(); ++i) {
        const std::optional<int> value = points[i].value;
        if (!value) continue;
        std::optional<int> next;
        // Stops at the first later point that has a value.
        for (size_t j = i + 1; j < points.size() && !next; ++j) next = points[j].value;
        // The direction of each segment from this point: > 0 up, < 0 down, 0 level or no segment.
        const int back = previous ? *previous - *value : 0;
        const int ahead = next ? *next - *value : 0;
        // A level stretch (back 0, ahead 0) meets this test first, so it goes Above rather than
        // Below.
        if (back <= 0 && ahead <= 0)
            sides[i] = CurveLabelSide::Above;
        else if (back >= 0 && ahead >= 0)
            sides[i] = CurveLabelSide::Below;
        else
            sides[i] = ahead > 0 ? CurveLabelSide::UpperLeft : CurveLabelSide::UpperRight;
        previous = value;
    }
    return sides;
}

// Each list holds all six sides once. A diagonal side is followed by its opposite diagonal, then
// the plain sides.
std::vector<CurveLabelSide> curveLabelFallbacks(CurveLabelSide preferred) {
    using S = CurveLabelSide;
    switch (preferred) {
        case S::Above:
            return {S::Above, S::UpperLeft, S::UpperRight, S::Below, S::LowerLeft, S::LowerRight};
        case S::Below:
            return {S::Below, S::LowerLeft, S::LowerRight, S::Above, S::UpperLeft, S::UpperRight};
        case S::UpperLeft:
            return {S::UpperLeft, S::LowerRight, S::Above, S::Below, S::UpperRight, S::LowerLeft};
        case S::UpperRight:
            return {S::UpperRight, S::LowerLeft, S::Above, S::Below, S::UpperLeft, S::LowerRight};
        case S::LowerLeft:
            return {S::LowerLeft, S::UpperRight, S::Below, S::Above, S::LowerRight, S::UpperLeft};
        case S::LowerRight:
            return {S::LowerRight, S::UpperLeft, S::Below, S::Above, S::LowerLeft, S::UpperRight};
    }
    // Reached only for a value outside the named sides.
    return {preferred};
}

BarChart buildBarChart(int refChartId, const std::vector<Draw>& draws) {
    const RefChart* chart = findRefChart(refChartId);
    const int barMax = chart != nullptr ? chart->barMax : 0;
    BarChart bars{chart != nullptr ? chart->title : QString(), {}};
    // An unknown id has barMax 0 and so gets one bar, "0 ", which its empty values never count.
    for (int k = 0; k <= barMax; ++k) bars.bars.push_back({QString::number(k) + QStringLiteral(" "), 0});
    forEachValue(refChartId, draws, [&](const IndicatorValue& value) {
        // Values with no bar are dropped, so the bar counts can add up to fewer than the draws.
        if (const auto k = barOf(value, barMax)) ++bars.bars[static_cast<size_t>(*k)].count;
    });
    return bars;
}
