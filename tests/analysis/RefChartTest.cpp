/*
 * Checks the reference charts built per chart id from a list of draws. Each id has a title and a
 * value axis; its curve holds one value per draw, and its bar chart counts how often each value
 * occurs. A three-draw fixture traced by hand drives most checks, alongside the empty, unknown-id,
 * out-of-range and long cases and the placing of curve value labels.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "analysis/RefChart.h"

namespace {

// What an id must give with no draws: its title, its fixed axis or none, and its number of bars.
struct IdCase {
    int id;
    const char* title;
    std::optional<ValueAxisRange> axis;
    int bars;
};

std::vector<Draw> drawsOf(const QStringList& numbers) {
    std::vector<Draw> draws;
    for (const QString& n : numbers) draws.push_back({2005001 + static_cast<qint64>(draws.size()), n});
    return draws;
}

std::vector<int> countsOf(const BarChart& chart) {
    std::vector<int> counts;
    for (const Bar& b : chart.bars) counts.push_back(b.count);
    return counts;
}

std::vector<std::optional<int>> valuesOf(const CurveChart& chart) {
    std::vector<std::optional<int>> values;
    for (const CurvePoint& p : chart.points) values.push_back(p.value);
    return values;
}

// Worked out by hand, oldest first.
const std::vector<Draw> kFixture = drawsOf({"0123456", "5556789", "9990000"});

}  // namespace

TEST(RefChartTest, TitleAxisAndBarsOfEveryId) {
    const IdCase cases[] = {
        {0, "奇码数参考图", ValueAxisRange{0, 8}, 8},
        {2, "小码数参考图", ValueAxisRange{0, 8}, 8},
        {4, "质号数参考图", ValueAxisRange{0, 8}, 8},
        {5, "合分值参考图", std::nullopt, 64},
        {6, "新码数参考图", ValueAxisRange{0, 8}, 8},
        {7, "孤码数参考图", ValueAxisRange{0, 8}, 8},
        {8, "左斜数参考图", ValueAxisRange{0, 8}, 8},
        {9, "右斜数参考图", ValueAxisRange{0, 8}, 8},
        {10, "斜码数参考图", ValueAxisRange{0, 8}, 8},
        {11, "连号数参考图", ValueAxisRange{0, 8}, 7},
        {12, "大小差参考图", ValueAxisRange{0, 10}, 10},
        {26, "断点数参考图", ValueAxisRange{0, 8}, 10},
        {27, "邻号间距和参考图", ValueAxisRange{0, 45}, 46},
        {28, "数字AC值参考图", ValueAxisRange{0, 15}, 16},
        {29, "重号个数参考图", ValueAxisRange{0, 8}, 10},
        {30, "和尾数参考图", ValueAxisRange{0, 10}, 10},
    };
    for (const IdCase& c : cases) {
        SCOPED_TRACE(c.id);
        const CurveChart curve = buildCurveChart(c.id, {});
        EXPECT_EQ(curve.title, QString::fromUtf8(c.title));
        EXPECT_EQ(curve.axis, c.axis);
        EXPECT_TRUE(curve.points.empty());  // no draws: an empty chart

        const BarChart bars = buildBarChart(c.id, {});
        EXPECT_EQ(bars.title, QString::fromUtf8(c.title));
        ASSERT_EQ(bars.bars.size(), static_cast<size_t>(c.bars));
        // Bars are labelled by their value followed by a space. Id 5 has 64 of them, one for each
        // sum from 0 to 63 (the most seven 9s can add to), and no fixed axis.
        for (int k = 0; k < c.bars; ++k) {
            EXPECT_EQ(bars.bars[k].label, QString::number(k) + " ");
            EXPECT_EQ(bars.bars[k].count, 0);
        }
    }
}

TEST(RefChartTest, UnknownIdGivesOneEmptyBarAndNoValues) {
    // Ids 1 and 3 are none of the listed ones. The bar chart falls back to one untitled bar, and
    // the curve still has a point per draw but no value on it.
    const BarChart bars = buildBarChart(1, kFixture);
    EXPECT_EQ(bars.title, "");
    ASSERT_EQ(bars.bars.size(), 1u);
    EXPECT_EQ(bars.bars[0], (Bar{"0 ", 0}));
    const CurveChart curve = buildCurveChart(3, kFixture);
    EXPECT_EQ(curve.points.size(), 3u);
    EXPECT_FALSE(curve.points[0].value.has_value());
}

TEST(RefChartTest, CurveOfTheFixture) {
    const CurveChart odd = buildCurveChart(0, kFixture);
    ASSERT_EQ(odd.points.size(), 3u);
    // Id 0 counts odd digits: 3, 5 and 3. Each label is the point's one-based place in the range
    // after a space.
    EXPECT_EQ(odd.points[0], (CurvePoint{" 1", 3}));
    EXPECT_EQ(odd.points[1], (CurvePoint{" 2", 5}));
    EXPECT_EQ(odd.points[2], (CurvePoint{" 3", 3}));
    // New digits: the oldest draw against "0000000", then each against the one before it in the range.
    EXPECT_EQ(valuesOf(buildCurveChart(6, kFixture)), (std::vector<std::optional<int>>{6, 3, 4}));
    // Id 5 is the digit sum, and id 12 is the largest digit less the smallest: 6 − 0, 9 − 5 and 9
    // − 0. The id 6 values match the digits absent from the draw before: 1 to 6 against 0000000,
    // then 7, 8 and 9, then the four 0s.
    EXPECT_EQ(valuesOf(buildCurveChart(5, kFixture)), (std::vector<std::optional<int>>{21, 45, 27}));
    EXPECT_EQ(valuesOf(buildCurveChart(12, kFixture)), (std::vector<std::optional<int>>{6, 4, 9}));
    // The last digit of the sum arrives as a text and plots as its number.
    EXPECT_EQ(valuesOf(buildCurveChart(30, kFixture)), (std::vector<std::optional<int>>{1, 5, 7}));
}

TEST(RefChartTest, BarsOfTheFixture) {
    // Each bar counts the draws whose value equals its label. Id 0 puts two draws on bar 3 and one
    // on bar 5, and the sums land on bars 21, 45 and 27.
    EXPECT_EQ(countsOf(buildBarChart(0, kFixture)), (std::vector<int>{0, 0, 0, 2, 0, 1, 0, 0}));
    EXPECT_EQ(countsOf(buildBarChart(6, kFixture)), (std::vector<int>{0, 0, 0, 1, 1, 0, 1, 0}));
    EXPECT_EQ(countsOf(buildBarChart(30, kFixture)), (std::vector<int>{0, 1, 0, 0, 0, 1, 0, 1, 0, 0}));
    const auto sums = countsOf(buildBarChart(5, kFixture));
    ASSERT_EQ(sums.size(), 64u);
    EXPECT_EQ(sums[21] + sums[45] + sums[27], 3);
    EXPECT_EQ(std::accumulate(sums.begin(), sums.end(), 0), 3);
}

TEST(RefChartTest, SingleDrawComparedWithZeros) {
    const auto bars = buildBarChart(6, drawsOf({"0123456"}));
    // The lone draw is set against 0000000, so its six digits 1 to 6 are new and it lands on bar
    // 6.
    EXPECT_EQ(countsOf(bars), (std::vector<int>{0, 0, 0, 0, 0, 0, 1, 0}));
}

TEST(RefChartTest, ValuesAboveTheTopLandOnNoBarAndStayAboveTheFixedAxis) {
    const auto draws = drawsOf({"9090909", "0123456"});
    const CurveChart curve = buildCurveChart(27, draws);
    // Id 27 adds the gaps between neighbouring digits. The six gaps of 9 in 9090909 make 54, above
    // the top bar at 45, so only the draw with 6 is counted.
    EXPECT_EQ(valuesOf(curve), (std::vector<std::optional<int>>{54, 6}));
    EXPECT_EQ(curve.axis, (ValueAxisRange{0, 45}));
    const auto counts = countsOf(buildBarChart(27, draws));
    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0), 1);
    EXPECT_EQ(counts[6], 1);
}

TEST(RefChartTest, NeighbourCountLooksAtTheFirstSevenCharacters) {
    // Id 11 counts neighbours whose second digit is one more than the first. The eighth character
    // 7 is not read, 9 then 0 does not count, and 5566778 has 56, 67 and 78.
    EXPECT_EQ(valuesOf(buildCurveChart(11, drawsOf({"01234567", "9012345", "5566778"}))),
              (std::vector<std::optional<int>>{6, 5, 3}));
}

TEST(RefChartTest, EmptyDrawnNumberIsNoPointValueAndNoBar) {
    const auto draws = drawsOf({"", "1234567"});
    const CurveChart curve = buildCurveChart(5, draws);
    // An empty number gives no value and counts on no bar; 1234567 sums to 28.
    EXPECT_EQ(valuesOf(curve), (std::vector<std::optional<int>>{std::nullopt, 28}));
    const auto counts = countsOf(buildBarChart(5, draws));
    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0), 1);
}

TEST(RefChartTest, CurveIsNotCappedAt32767Points) {
    std::vector<Draw> draws(40000, Draw{2005001, "0123456"});
    const CurveChart curve = buildCurveChart(0, draws);
    ASSERT_EQ(curve.points.size(), 40000u);
    // The 40000th point's label is its place, and every one of the identical draws counts on bar
    // 3.
    EXPECT_EQ(curve.points.back(), (CurvePoint{" 40000", 3}));
    const auto counts = countsOf(buildBarChart(0, draws));
    EXPECT_EQ(counts[3], 40000);
}

TEST(RefChartTest, ValueLabelsStandOnTheSideTheLineLeavesClear) {
    using S = CurveLabelSide;
    const auto pointsOf = [](const std::vector<std::optional<int>>& values) {
        std::vector<CurvePoint> points;
        for (const auto& v : values) points.push_back({QString(), v});
        return points;
    };
    const struct {
        const char* name;
        std::vector<std::optional<int>> values;
        std::vector<S> sides;
    } cases[] = {
        {"zigzag", {3, 1, 4, 0}, {S::Above, S::Below, S::Above, S::Below}},
        {"rising then falling", {1, 2, 3, 2, 1}, {S::Below, S::UpperLeft, S::Above, S::UpperRight, S::Below}},
        {"level stretch", {2, 2, 2}, {S::Above, S::Above, S::Above}},
        {"valley floor", {3, 1, 1, 3}, {S::Above, S::Below, S::Below, S::Above}},
        {"a point without a value is skipped",
         {1, std::nullopt, 3, 5},
         {S::Below, S::Above, S::UpperLeft, S::Above}},
        {"one point", {4}, {S::Above}},
        {"none", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Peaks take Above and troughs Below, and equal neighbours on a level stretch or valley
        // floor share that side. A point on a rise takes UpperLeft and one on a fall UpperRight. A
        // point without a value takes Above and is passed over when its neighbours are judged, so
        // 3 in 1, none, 3, 5 sits on a rise.
        EXPECT_EQ(curveLabelSides(pointsOf(c.values)), c.sides);
    }
}
