/*
 * Measures where the Frm2Dpic chart window puts the value labels of its curve over the real draw
 * history. It finds the CurveValueLabels item among the chart's children and maps every series
 * point to chart positions. It then counts labels whose inner rectangle crosses a line segment,
 * comes within a marker's radius, or overlaps an earlier label. Above one hundred points no label
 * item exists at all.
 */
#include <gtest/gtest.h>

#include <QChart>
#include <QChartView>
#include <QLineF>
#include <QLineSeries>
#include <QRadioButton>
#include <algorithm>

#include "fixtures/Fixtures.h"
#include "gui/CurveValueLabels.h"
#include "gui/Frm2Dpic.h"
#include "support/TempProgramFolder.h"

namespace {

// Returns the first child item of the chart that is a CurveValueLabels, or null when the window
// drew none.
const CurveValueLabels* labelsOf(const Frm2Dpic& window) {
    for (QGraphicsItem* item : window.MSChart1->chart()->childItems())
        if (const auto* labels = dynamic_cast<const CurveValueLabels*>(item)) return labels;
    return nullptr;
}

// Tests 201 evenly spaced points from one end of the segment to the other, both ends included; the
// rectangle counts as crossed when any of them lies inside it.
bool crosses(const QLineF& segment, const QRectF& rect) {
    // Sampled finely enough for labels a few pixels high.
    for (int step = 0; step <= 200; ++step)
        if (rect.contains(segment.pointAt(step / 200.0))) return true;
    return false;
}

// The point of rect nearest to centre is centre clamped into it on each axis, so a centre inside
// rect gives distance 0 and always touches.
bool touchesMarker(const QRectF& rect, QPointF centre, qreal radius) {
    const QPointF nearest(std::clamp(centre.x(), rect.left(), rect.right()),
                          std::clamp(centre.y(), rect.top(), rect.bottom()));
    return QLineF(centre, nearest).length() < radius;
}

struct Clashes {
    int line = 0;
    int markers = 0;
    int labels = 0;
};

// Uses the first line series of the chart. Each label adds at most one to line and one to markers,
// however many segments or points it meets. Overlaps are counted once per pair, against labels
// earlier in the list.
Clashes clashesOf(const Frm2Dpic& window, const CurveValueLabels& labels) {
    QLineSeries* series = nullptr;
    for (QAbstractSeries* s : window.MSChart1->chart()->series())
        if ((series = qobject_cast<QLineSeries*>(s))) break;
    std::vector<QPointF> points;
    for (const QPointF& p : series->points())
        points.push_back(window.MSChart1->chart()->mapToPosition(p, series));
    const std::vector<QRectF> rects = labels.labelRects();
    Clashes clashes;
    for (size_t i = 0; i < rects.size(); ++i) {
        const QRectF glyphs = rects[i].adjusted(1, 1, -1, -1);  // the digits, inside their margin
        bool line = false;
        bool marker = false;
        for (size_t k = 0; k < points.size(); ++k) {
            marker = marker || touchesMarker(glyphs, points[k], 4.5);
            if (k > 0) line = line || crosses(QLineF(points[k - 1], points[k]), glyphs);
        }
        clashes.line += line;
        clashes.markers += marker;
        for (size_t j = 0; j < i; ++j) clashes.labels += glyphs.intersects(rects[j].adjusted(1, 1, -1, -1));
    }
    return clashes;
}

}  // namespace

// The real history's latest draws, curves of one-digit (新码数) and two-digit (合分值) values.
TEST(CurveValueLabelsTest, LabelsOfTheRealHistoryStandClearOfTheLineAndTheMarkers) {
    TempProgramFolder program;
    ASSERT_EQ(insertDraws(program.databasePath(), 229, readRealDraws()), QString());
    for (const int id : {6, 5}) {
        Frm2Dpic window(DrawDatabase(program.databasePath()), 229, id);
        window.show();
        for (QRadioButton* range : {window.Option5, window.Option6}) {
            range->setChecked(true);
            SCOPED_TRACE(QStringLiteral("id %1, %2").arg(id).arg(range->text()).toStdString());
            const CurveValueLabels* labels = labelsOf(window);
            ASSERT_NE(labels, nullptr);
            // Option5 must give 50 labels and Option6 100, one per point of the curve.
            ASSERT_EQ(labels->labelRects().size(), range == window.Option5 ? 50u : 100u);
            const Clashes clashes = clashesOf(window, *labels);
            // At 100 points a two-digit label is wider than the room between points: where steep segments
            // meet, a few labels touch a line or a marker's edge. No label ever lies on another.
            const bool crowded = id == 5 && range == window.Option6;
            EXPECT_LE(clashes.line, crowded ? 8 : 0);
            EXPECT_LE(clashes.markers, crowded ? 2 : 0);
            EXPECT_EQ(clashes.labels, 0);
        }
    }
}

// Under Option3 the curve has more than one hundred points, so labelsOf must find no label item at
// all.
TEST(CurveValueLabelsTest, MoreThanOneHundredPointsHaveNoLabels) {
    TempProgramFolder program;
    ASSERT_EQ(insertDraws(program.databasePath(), 229, readRealDraws()), QString());
    Frm2Dpic window(DrawDatabase(program.databasePath()), 229, 6);
    window.show();
    window.Option3->setChecked(true);
    EXPECT_EQ(labelsOf(window), nullptr);
}
