/*
 * Shows one reference chart for a draw type over the chosen range, either as a curve of values per
 * point or as a bar chart of counts. Two chart views share one place, and only the one for the
 * checked type is visible. Every redraw, from a type switch or a range change, reads the draws
 * again, rebuilds the data into curve_ or bars_, and hands a fresh QChart to the view.
 */
#include "Frm2Dpic.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QPainter>
#include <QRadialGradient>
#include <QRadioButton>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>

#include "CurveValueLabels.h"
#include "Twips.h"

namespace {

// Full marker diameter in pixels; half of it is the radius that value labels keep clear of.
constexpr int kMarkerPixels = 9;
// Above this many points the value labels would overlap one another.
constexpr int kMostLabelledPoints = 100;

QImage redBall() {
    const int size = kMarkerPixels * 2;  // painted at twice the size for a smooth edge
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The focal point at 35% across and 30% down puts the highlight upper left, fading through
    // pure red to dark red at the rim.
    QRadialGradient shade(QPointF(size / 2.0, size / 2.0), size / 2.0, QPointF(size * 0.35, size * 0.3));
    shade.setColorAt(0.0, QColor(255, 190, 190));
    shade.setColorAt(0.5, QColor(255, 0, 0));
    shade.setColorAt(1.0, QColor(140, 0, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shade);
    painter.drawEllipse(QRectF(0.5, 0.5, size - 1, size - 1));
    return image;
}

// A step of 1, 2 or 5 times a power of ten that leaves at most `most` ticks over `span`.
double tickStep(double span, int most) {
    // Tries 1, 2, 5, 10, 20, 50 and so on, returning the first that fits. Span 37 with most 15
    // gives 37, 18.5, then 7.4 ticks, so the step is 5; a span of 0 returns 1.
    for (double power = 1;; power *= 10)
        for (const double factor : {1.0, 2.0, 5.0})
            if (span / (factor * power) <= most) return factor * power;
}

QChart* newChart(const QString& title) {
    auto* chart = new QChart;
    chart->setTitle(title);
    QFont titleFont = chart->titleFont();
    titleFont.setPointSize(12);
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    chart->legend()->hide();
    chart->setMargins(QMargins(6, 6, 12, 6));
    return chart;
}

// QChartView::setChart releases the previous chart without deleting it, so it is deleted here,
// once the view holds the new one; the label item, a child of the old chart, goes with it.
void replaceChart(QChartView* view, QChart* chart) {
    QChart* old = view->chart();
    view->setChart(chart);
    delete old;
}

void addValueLabels(QChart* chart, QLineSeries* series, const CurveChart& curve) {
    // Sides are computed over every point, missing ones included, so sides[i] lines up with
    // curve.points[i].
    const std::vector<CurveLabelSide> sides = curveLabelSides(curve.points);
    std::vector<CurveValueLabels::Label> labels;
    // A point without a value gets no label; x is i + 1 to match the series' 1-based positions.
    for (size_t i = 0; i < curve.points.size(); ++i)
        if (const auto value = curve.points[i].value)
            labels.push_back(
                {QPointF(static_cast<double>(i + 1), *value), QString::number(*value), sides[i]});
    QFont font = chart->font();
    font.setPointSize(7);
    // The label item becomes a child graphics item of the chart and is freed with it; the radius
    // passed is 4.5 pixels.
    new CurveValueLabels(chart, series, std::move(labels), font, kMarkerPixels / 2.0);
}

QChart* curveChart(const CurveChart& curve) {
    QChart* chart = newChart(curve.title);
    auto* series = new QLineSeries;
    series->setPen(QPen(QColor(0, 70, 160), 1.5));
    int highest = 0;
    // Points are numbered from 1; a point without a value is skipped, so the line runs straight
    // from the previous valued point to the next.
    for (size_t i = 0; i < curve.points.size(); ++i) {
        if (!curve.points[i].value) continue;
        series->append(static_cast<double>(i + 1), *curve.points[i].value);
        highest = std::max(highest, *curve.points[i].value);
    }
    const int count = static_cast<int>(curve.points.size());
    series->setLightMarker(redBall());
    // The marker shrinks as points crowd: 9 pixels up to 100 points, 6 up to 200, 3 beyond that;
    // 150 points get 6.
    series->setMarkerSize(count <= kMostLabelledPoints       ? kMarkerPixels
                          : count <= 2 * kMostLabelledPoints ? 6
                                                             : 3);
    chart->addSeries(series);

    auto* rows = new QValueAxis;
    // Half a unit of room at each end; with no points the range is still 0.5 to 1.5.
    rows->setRange(0.5, std::max(count, 1) + 0.5);
    rows->setTickType(QValueAxis::TicksDynamic);
    rows->setTickAnchor(0);
    // At most 15 ticks, anchored at 0: 37 points give step 5, so ticks fall at 5, 10, ... 35.
    rows->setTickInterval(tickStep(std::max(count, 1), 15));
    rows->setLabelFormat(QStringLiteral("%d"));
    rows->setLabelsVisible(count > 0);
    rows->setGridLineVisible(false);
    rows->setTruncateLabels(false);
    chart->addAxis(rows, Qt::AlignBottom);

    auto* values = new QValueAxis;
    values->setLabelFormat(QStringLiteral("%d"));
    values->setTruncateLabels(false);
    values->setTickType(QValueAxis::TicksDynamic);
    values->setTickAnchor(0);
    if (curve.axis) {
        // A fixed axis is never widened: larger values lie above its top.
        values->setRange(curve.axis->minimum, curve.axis->maximum);
        values->setTickInterval(tickStep(curve.axis->maximum - curve.axis->minimum, 16));
    } else {
        // Without a fixed axis, the range runs from 0 to the highest value, at least 1, and is
        // rounded before the step is chosen.
        values->setRange(0, std::max(highest, 1));
        values->applyNiceNumbers();
        values->setTickInterval(tickStep(values->max() - values->min(), 16));
    }
    chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(rows);
    series->attachAxis(values);
    // Every point, valued or not, counts against the labelling limit.
    if (count <= kMostLabelledPoints) addValueLabels(chart, series, curve);
    return chart;
}

// Bar k is drawn at x = k, so the categories are positions 0 to n - 1.
QChart* barChart(const BarChart& bars) {
    QChart* chart = newChart(bars.title);
    auto* set = new QBarSet(bars.title);
    set->setColor(QColor(0, 110, 200));
    set->setLabelColor(Qt::black);
    int highest = 0;
    for (const Bar& bar : bars.bars) {
        set->append(bar.count);
        highest = std::max(highest, bar.count);
    }
    // Many bars are narrow: their counts and labels stand upright.
    const bool narrow = bars.bars.size() > 20;
    QFont labelFont = set->labelFont();
    labelFont.setPointSize(narrow ? 7 : 8);
    set->setLabelFont(labelFont);
    auto* series = new QBarSeries;
    series->append(set);
    series->setBarWidth(0.7);
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    series->setLabelsFormat(QStringLiteral("@value"));
    if (narrow) series->setLabelsAngle(-90);
    chart->addSeries(series);

    // One label under every bar, its value; a category axis would drop the first and the last label.
    auto* categories = new QValueAxis;
    // Each bar is centred on its index with half a unit either side, and interval 1 from anchor 0
    // puts a label under every bar.
    categories->setRange(-0.5, static_cast<double>(bars.bars.size()) - 0.5);
    categories->setTickType(QValueAxis::TicksDynamic);
    categories->setTickAnchor(0);
    categories->setTickInterval(1);
    categories->setLabelFormat(QStringLiteral("%d"));
    categories->setGridLineVisible(false);
    categories->setTruncateLabels(false);
    if (narrow) {
        QFont font = categories->labelsFont();
        font.setPointSize(7);
        categories->setLabelsFont(font);
        categories->setLabelsAngle(-90);
    }
    chart->addAxis(categories, Qt::AlignBottom);

    auto* values = new QValueAxis;
    values->setLabelFormat(QStringLiteral("%d"));
    values->setTruncateLabels(false);
    // Room above the highest bar for its count.
    values->setRange(0, std::max(1.0, highest * (narrow ? 1.15 : 1.08)));
    // Highest 50 asks for 54, or 57.5 when narrow, before this rounds the top; all zeros still
    // asks for 1.
    values->applyNiceNumbers();
    // Whole counts only.
    values->setTickType(QValueAxis::TicksDynamic);
    values->setTickAnchor(0);
    // The step comes from the rounded top: a top of 60 with at most 10 ticks gives step 10.
    values->setTickInterval(tickStep(values->max(), 10));
    chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(categories);
    series->attachAxis(values);

    // Qt draws no label on a bar of height 0; every bar shows its count, so the zeros come from
    // unmarked points on the base line.
    auto* zeros = new QScatterSeries;
    zeros->setMarkerSize(1);
    zeros->setColor(Qt::transparent);
    zeros->setBorderColor(Qt::transparent);
    zeros->setPointLabelsVisible(true);
    zeros->setPointLabelsFormat(QStringLiteral("@yPoint"));
    zeros->setPointLabelsFont(labelFont);
    zeros->setPointLabelsColor(Qt::black);
    // Unclipped, so a zero's label on the base line isn't cut off at the plot's edge.
    zeros->setPointLabelsClipping(false);
    for (size_t k = 0; k < bars.bars.size(); ++k)
        if (bars.bars[k].count == 0) zeros->append(static_cast<double>(k), 0);
    chart->addSeries(zeros);
    zeros->attachAxis(categories);
    zeros->attachAxis(values);
    return chart;
}

QChartView* addChartView(QWidget* parent) {
    auto* view = new QChartView(parent);
    view->setRenderHint(QPainter::Antialiasing);
    // Both views take this same rectangle; visibility decides which one is seen.
    twips::place(view, 120, 840, 10815, 6255);
    return view;
}

}  // namespace

Frm2Dpic::Frm2Dpic(DrawDatabase database, int typeId, int refChartId, QWidget* parent)
    : HistoryWindow(QStringLiteral("参考图"), 11070, 7215, parent),
      database_(std::move(database)),
      typeId_(typeId),
      refChartId_(refChartId) {
    const RangeFrame range = addRangeFrame(6375, [this] { drawChosenType(); });
    Option5 = range.latest50;
    Option6 = range.latest100;
    Option3 = range.latest200;
    Option8 = range.all;

    auto* types = new QGroupBox(QStringLiteral("类型选择"), this);
    twips::place(types, 6600, 120, 4335, 615);
    auto* row = new QHBoxLayout(types);
    row->setContentsMargins(twips::toPixels(720), 0, 0, 2);
    row->setSpacing(twips::toPixels(240));
    Option1 = new QRadioButton(QStringLiteral("统计期数曲线图"), types);
    Option2 = new QRadioButton(QStringLiteral("统计次数柱状图"), types);
    row->addWidget(Option1);
    row->addWidget(Option2);
    row->addStretch();
    {
        // Checked before any toggled handler is connected; the showCurve call below draws the
        // first chart.
        const QSignalBlocker block(Option1);
        Option1->setChecked(true);
    }

    MSChart1 = addChartView(this);
    MSChart2 = addChartView(this);
    showCurve();
    // Switching fires toggled on both buttons; only the one turning on redraws.
    connect(Option1, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked) showCurve();
    });
    connect(Option2, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked) showBars();
    });
}

void Frm2Dpic::drawChosenType() {
    if (Option1->isChecked())
        showCurve();
    else
        showBars();
}

// Each switch rebuilds from the database, so a range changed while the other type was shown is
// picked up.
void Frm2Dpic::showCurve() {
    MSChart2->hide();
    MSChart1->show();
    ChangeOpt();
}

void Frm2Dpic::showBars() {
    MSChart1->hide();
    MSChart2->show();
    ChangeOpt2();
}

void Frm2Dpic::ChangeOpt() {
    curve_ = buildCurveChart(refChartId_, readDrawRange(database_, typeId_, range()));
    replaceChart(MSChart1, curveChart(curve_));
}

void Frm2Dpic::ChangeOpt2() {
    bars_ = buildBarChart(refChartId_, readDrawRange(database_, typeId_, range()));
    replaceChart(MSChart2, barChart(bars_));
}
