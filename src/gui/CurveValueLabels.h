#pragma once

#include <QFont>
#include <QGraphicsItem>
#include <QPointF>
#include <QString>
#include <vector>

#include "analysis/RefChart.h"

class QChart;
class QLineSeries;

// The value labels of a curve, each on the side of its point that the line leaves clear and just outside
// the point's marker. Qt's own point labels stand straight above every point, on the line and the markers.
class CurveValueLabels final : public QGraphicsItem {
public:
    struct Label {
        QPointF point;  // in the series' values
        QString text;
        CurveLabelSide side;
    };

    // Drawn over the chart, as its child, for as long as the chart lives.
    CurveValueLabels(QChart* chart, QLineSeries* series, std::vector<Label> labels, const QFont& font,
                     qreal markerRadius);

    // Where each label is drawn now, in the chart's coordinates.
    std::vector<QRectF> labelRects() const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QChart* chart_;
    QLineSeries* series_;
    std::vector<Label> labels_;
    QFont font_;
    qreal markerRadius_;
};
