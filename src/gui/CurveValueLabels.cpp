#include "CurveValueLabels.h"

#include <QChart>
#include <QFontMetricsF>
#include <QLineF>
#include <QLineSeries>
#include <QPainter>
#include <algorithm>
#include <limits>

namespace {

// Room between a label and the edge of its point's marker.
constexpr qreal kGap = 1.5;

QRectF placed(QSizeF size, QPointF at, qreal clearance, CurveLabelSide side) {
    QRectF rect(QPointF(), size);
    const qreal diagonal = clearance * 0.7;  // off the marker's edge at 45 degrees
    switch (side) {
        case CurveLabelSide::Above:
            rect.moveCenter(QPointF(at.x(), 0));
            rect.moveBottom(at.y() - clearance);
            break;
        case CurveLabelSide::Below:
            rect.moveCenter(QPointF(at.x(), 0));
            rect.moveTop(at.y() + clearance);
            break;
        case CurveLabelSide::UpperLeft:
            rect.moveBottomRight(at + QPointF(-diagonal, -diagonal));
            break;
        case CurveLabelSide::UpperRight:
            rect.moveBottomLeft(at + QPointF(diagonal, -diagonal));
            break;
        case CurveLabelSide::LowerLeft:
            rect.moveTopRight(at + QPointF(-diagonal, diagonal));
            break;
        case CurveLabelSide::LowerRight:
            rect.moveTopLeft(at + QPointF(diagonal, diagonal));
            break;
    }
    return rect;
}

bool covers(const QRectF& rect, QPointF centre, qreal radius) {
    const QPointF nearest(std::clamp(centre.x(), rect.left(), rect.right()),
                          std::clamp(centre.y(), rect.top(), rect.bottom()));
    return QLineF(centre, nearest).length() < radius;
}

bool crosses(const QLineF& segment, const QRectF& rect) {
    if (rect.contains(segment.p1()) || rect.contains(segment.p2())) return true;
    const QLineF edges[] = {{rect.topLeft(), rect.topRight()},
                            {rect.topRight(), rect.bottomRight()},
                            {rect.bottomRight(), rect.bottomLeft()},
                            {rect.bottomLeft(), rect.topLeft()}};
    for (const QLineF& edge : edges)
        if (segment.intersects(edge, nullptr) == QLineF::BoundedIntersection) return true;
    return false;
}

}  // namespace

CurveValueLabels::CurveValueLabels(QChart* chart, QLineSeries* series, std::vector<Label> labels,
                                   const QFont& font, qreal markerRadius)
    : QGraphicsItem(chart),
      chart_(chart),
      series_(series),
      labels_(std::move(labels)),
      font_(font),
      markerRadius_(markerRadius) {
    setZValue(1000);  // over the series
    setAcceptedMouseButtons(Qt::NoButton);
}

std::vector<QRectF> CurveValueLabels::labelRects() const {
    std::vector<QPointF> points;
    points.reserve(labels_.size());
    for (const Label& label : labels_) points.push_back(chart_->mapToPosition(label.point, series_));

    const QFontMetricsF metrics(font_);
    const qreal clearance = markerRadius_ + kGap;
    // What a label would cover there: two labels on one another are the worst, as neither can be read; a
    // marker hides digits; a thin line through them leaves them legible.
    const auto cost = [&](const QRectF& rect, const std::vector<QRectF>& taken) {
        int covered = 0;
        for (size_t k = 0; k < points.size(); ++k) {
            if (covers(rect, points[k], markerRadius_)) covered += 5;
            if (k > 0 && crosses(QLineF(points[k - 1], points[k]), rect)) covered += 4;
        }
        for (const QRectF& other : taken)
            if (rect.intersects(other)) covered += 6;
        return covered;
    };

    // Each label takes the first of its sides that covers least of the line, the markers and the labels
    // placed before it.
    std::vector<QRectF> rects;
    rects.reserve(labels_.size());
    for (size_t i = 0; i < labels_.size(); ++i) {
        // The digits' own box: the font's line height would add a CJK face's generous leading.
        const QSizeF size = metrics.tightBoundingRect(labels_[i].text).size() + QSizeF(2, 2);
        QRectF chosen;
        int least = std::numeric_limits<int>::max();
        for (const CurveLabelSide side : curveLabelFallbacks(labels_[i].side)) {
            for (const qreal further : {0.0, 4.0, 8.0}) {
                const QRectF candidate = placed(size, points[i], clearance + further, side);
                const int covered = cost(candidate, rects);
                if (covered < least) {
                    least = covered;
                    chosen = candidate;
                }
            }
            if (least == 0) break;
        }
        rects.push_back(chosen);
    }
    return rects;
}

QRectF CurveValueLabels::boundingRect() const {
    return chart_->boundingRect();
}

void CurveValueLabels::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->setFont(font_);
    painter->setPen(Qt::black);
    const QFontMetricsF metrics(font_);
    const std::vector<QRectF> rects = labelRects();
    for (size_t i = 0; i < rects.size(); ++i) {
        // The text's baseline put so that its digits fill the rectangle, inside its 1-pixel margin.
        const QRectF digits = metrics.tightBoundingRect(labels_[i].text);
        painter->drawText(rects[i].topLeft() + QPointF(1, 1) - digits.topLeft(), labels_[i].text);
    }
}
