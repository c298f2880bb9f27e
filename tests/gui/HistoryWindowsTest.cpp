/*
 * Checks the history windows frmpic1, frmpic2, frmpic3 and Frm2Dpic over a database of 150
 * numbered draws of lottery 229 plus one draw of lottery 58. It checks which table, grid or chart
 * each window opens on, and that range options and the tab or chart type are kept apart. An issue
 * stored twice at the range's cut must still yield n rows or points. It also checks what the
 * windows show without draws.
 */
#include <gtest/gtest.h>

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QRadioButton>
#include <QScatterSeries>
#include <QTabBar>
#include <QTableView>
#include <algorithm>

#include "gui/Frm2Dpic.h"
#include "gui/frmpic1.h"
#include "gui/frmpic2.h"
#include "gui/frmpic3.h"
#include "support/DrawFixture.h"
#include "support/TempProgramFolder.h"

namespace {

// 150 draws mean a range of 200 shows all 150; the single draw of lottery 58 must not enter any
// count for 229.
class HistoryWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        addDraws(folder.databasePath(), 229, numberedDraws(150));
        folder.addDraw(58, 2006001, "1111111");
    }
    DrawDatabase database() const { return DrawDatabase(folder.databasePath()); }

    TempProgramFolder folder;
};

// Returns the line series only when the curve chart holds exactly one series; otherwise null.
QLineSeries* curveOf(const Frm2Dpic& window) {
    const auto series = window.MSChart1->chart()->series();
    return series.size() == 1 ? qobject_cast<QLineSeries*>(series.front()) : nullptr;
}

// The bar chart is expected to hold a bar series followed by the zero-label scatter. Returns its
// single bar set, or null when the layout differs.
QBarSet* barsOf(const Frm2Dpic& window) {
    const auto series = window.MSChart2->chart()->series();
    auto* bars = series.size() == 2 ? qobject_cast<QBarSeries*>(series.front()) : nullptr;
    return bars && bars->count() == 1 ? bars->barSets().front() : nullptr;
}

// The labelled points that carry the "0" of every bar of height 0.
QScatterSeries* zeroLabelsOf(const Frm2Dpic& window) {
    const auto series = window.MSChart2->chart()->series();
    return series.size() == 2 ? qobject_cast<QScatterSeries*>(series.back()) : nullptr;
}

}  // namespace

TEST_F(HistoryWindowsTest, AnalysisTableWindowsOpenOnTheirOwnTableAndKeepTabAndRangeApart) {
    frmpic1 first(database(), 229);
    EXPECT_EQ(first.windowTitle(), "数据分析表");
    EXPECT_EQ(first.TabStrip1->tabText(0), "数据分析表");
    EXPECT_EQ(first.TabStrip1->currentIndex(), 0);
    EXPECT_TRUE(first.Option6->isChecked());
    EXPECT_EQ(first.ListView2->model()->columnCount(), 13);
    ASSERT_EQ(first.ListView2->model()->rowCount(), 100);
    // Rows run newest first, from 2005150 down to 2005051, the hundredth newest.
    EXPECT_EQ(first.shownTable().rows.front()[0], "2005150");
    EXPECT_EQ(first.shownTable().rows.back()[0], "2005051");
    // The oldest row of the range is compared with nothing although older draws exist.
    EXPECT_EQ(first.shownTable().rows.back().mid(2, 5), (QStringList{"0", "0", "0", "0", "0"}));

    // Switching range keeps the tab and switching tab keeps the range: 150 rows under Latest200,
    // then 50 after Option5 on the second tab.
    first.Option7->setChecked(true);
    EXPECT_EQ(first.range(), DrawRange::Latest200);
    EXPECT_EQ(first.ListView2->model()->rowCount(), 150);
    first.TabStrip1->setCurrentIndex(1);
    EXPECT_EQ(first.ListView2->model()->columnCount(), 11);
    EXPECT_EQ(first.ListView2->model()->rowCount(), 150);
    first.Option5->setChecked(true);
    EXPECT_EQ(first.ListView2->model()->columnCount(), 11);
    EXPECT_EQ(first.ListView2->model()->rowCount(), 50);
    first.TabStrip1->setCurrentIndex(0);
    EXPECT_EQ(first.ListView2->model()->columnCount(), 13);
    EXPECT_EQ(first.ListView2->model()->rowCount(), 50);

    // frmpic2 holds the same two tables the other way round, 11 columns first and 13 on its second
    // tab.
    frmpic2 second(database(), 229);
    EXPECT_EQ(second.TabStrip1->tabText(0), "奇偶分析表");
    EXPECT_EQ(second.ListView2->model()->columnCount(), 11);
    EXPECT_EQ(second.ListView2->model()->rowCount(), 100);
    second.Option8->setChecked(true);
    second.TabStrip1->setCurrentIndex(1);
    EXPECT_EQ(second.ListView2->model()->columnCount(), 13);
    EXPECT_EQ(second.ListView2->model()->rowCount(), 150);
    EXPECT_EQ(second.shownTable().rows.back().mid(2, 5), (QStringList{"0", "0", "0", "0", "0"}));
}

TEST(HistoryWindowsDuplicateTest, LatestNShowNRowsAndPointsWithAnIssueStoredTwiceAtTheCut) {
    for (const int n : {50, 100, 200}) {
        SCOPED_TRACE(n);
        // n issues, the oldest stored twice, in a file without the unique index: n + 1 rows.
        TempProgramFolder folder;
        folder.exec("DROP INDEX lishi_typeid_k_no");
        addDraws(folder.databasePath(), 229, numberedDraws(n));
        folder.addDraw(229, 2005001, "9999999");
        const DrawDatabase database(folder.databasePath());
        // Maps n to each window's option for that range; for the chart window the 200 case uses
        // Option3.
        const auto choose = [n](QRadioButton* latest50, QRadioButton* latest100, QRadioButton* latest200) {
            (n == 50 ? latest50 : n == 100 ? latest100 : latest200)->setChecked(true);
        };

        frmpic1 tables(database, 229);
        choose(tables.Option5, tables.Option6, tables.Option7);
        EXPECT_EQ(tables.ListView2->model()->rowCount(), n);
        // The oldest row shown is the duplicate 2005001 with 9999999, so one copy is cut and the
        // range keeps n rows.
        EXPECT_EQ(tables.shownTable().rows.back().mid(0, 2), (QStringList{"2005001", "9999999"}));
        tables.TabStrip1->setCurrentIndex(1);
        EXPECT_EQ(tables.ListView2->model()->rowCount(), n);
        frmpic2 parity(database, 229);
        choose(parity.Option5, parity.Option6, parity.Option7);
        EXPECT_EQ(parity.ListView2->model()->rowCount(), n);

        frmpic3 grid(database, 229);
        choose(grid.Option5, grid.Option6, grid.Option7);
        EXPECT_EQ(grid.ListView3->model()->rowCount(), n);

        Frm2Dpic chart(database, 229, 11);
        choose(chart.Option5, chart.Option6, chart.Option3);
        ASSERT_NE(curveOf(chart), nullptr);
        EXPECT_EQ(curveOf(chart)->count(), n);
        // The last point's label is its ordinal after a leading space, as " 50" for n 50.
        EXPECT_EQ(chart.shownCurve().points.back().label, QStringLiteral(" %1").arg(n));
        chart.Option2->setChecked(true);
        ASSERT_NE(barsOf(chart), nullptr);
        // Each point is counted in one bar, so the bars sum to n.
        EXPECT_EQ(barsOf(chart)->sum(), n);
    }
}

TEST_F(HistoryWindowsTest, WindowsWithoutDrawsShowHeadersAndNoRows) {
    for (const int typeId : {230, 229}) {
        // Lottery 230 has no draws in the database, and for 229 the path names a file that does
        // not exist; both must give headers and no rows.
        const DrawDatabase db = typeId == 230 ? database() : DrawDatabase(folder.path() + "/missing.dll");
        frmpic1 tables(db, typeId);
        EXPECT_EQ(tables.ListView2->model()->columnCount(), 13);
        EXPECT_EQ(tables.ListView2->model()->rowCount(), 0);
        frmpic3 grid(db, typeId);
        EXPECT_EQ(grid.ListView3->model()->columnCount(), 74);
        EXPECT_EQ(grid.ListView3->model()->rowCount(), 0);
        // The chart window with type 5 still builds an empty curve, and its bar view has 64 bars,
        // all of height 0, each carrying a visible zero label.
        Frm2Dpic chart(db, typeId, 5);
        ASSERT_NE(curveOf(chart), nullptr);
        EXPECT_EQ(curveOf(chart)->count(), 0);
        EXPECT_EQ(chart.MSChart1->chart()->title(), "合分值参考图");
        chart.Option2->setChecked(true);
        ASSERT_NE(barsOf(chart), nullptr);
        EXPECT_EQ(barsOf(chart)->count(), 64);
        EXPECT_EQ(barsOf(chart)->sum(), 0);
        ASSERT_NE(zeroLabelsOf(chart), nullptr);
        EXPECT_TRUE(zeroLabelsOf(chart)->pointLabelsVisible());
        EXPECT_EQ(zeroLabelsOf(chart)->count(), 64);
    }
}

TEST_F(HistoryWindowsTest, DistributionWindowRebuildsForEveryRange) {
    frmpic3 window(database(), 229);
    EXPECT_EQ(window.windowTitle(), "号码分布图");
    EXPECT_TRUE(window.Option6->isChecked());
    // The first column stays hidden; row totals are compared across ranges.
    EXPECT_TRUE(window.ListView3->isColumnHidden(0));
    EXPECT_EQ(window.ListView3->model()->rowCount(), 100);
    // Saved so that returning to Option6 later proves the grid was rebuilt to the same result.
    const int newestTotalOf100 = window.grid().rows().front().total;
    window.Option8->setChecked(true);
    EXPECT_EQ(window.ListView3->model()->rowCount(), 150);
    window.Option5->setChecked(true);
    EXPECT_EQ(window.ListView3->model()->rowCount(), 50);
    // Under Option5 the oldest of the 50 rows totals 0, even though older draws exist in the
    // database.
    EXPECT_EQ(window.grid().rows().back().total, 0);
    window.Option6->setChecked(true);
    EXPECT_EQ(window.grid().rows().front().total, newestTotalOf100);
}

TEST_F(HistoryWindowsTest, ChartWindowKeepsTypeAcrossRangesAndRangeAcrossTypes) {
    // Chart type 6 opens on the curve (Option1) over Option6's 100 draws, labelled " 1" at the
    // oldest point to " 100" at the newest.
    Frm2Dpic window(database(), 229, 6);
    EXPECT_EQ(window.windowTitle(), "参考图");
    EXPECT_TRUE(window.Option6->isChecked());
    EXPECT_TRUE(window.Option1->isChecked());
    EXPECT_FALSE(window.MSChart1->isHidden());
    EXPECT_TRUE(window.MSChart2->isHidden());
    ASSERT_NE(curveOf(window), nullptr);
    EXPECT_EQ(curveOf(window)->count(), 100);
    EXPECT_EQ(window.shownCurve().points.front().label, " 1");
    EXPECT_EQ(window.shownCurve().points.back().label, " 100");
    // The oldest point of the range is computed against "0000000", not the draw before the range.
    const auto range = readDrawRange(database(), 229, DrawRange::Latest100);
    EXPECT_EQ(curveOf(window)->at(0).y(), refChartValue(6, range.front().number, "0000000").asNumber());

    // Option2 swaps to the bar chart and hides MSChart1; the bars sum to 100, one count per draw.
    window.Option2->setChecked(true);
    EXPECT_TRUE(window.MSChart1->isHidden());
    EXPECT_FALSE(window.MSChart2->isHidden());
    ASSERT_NE(barsOf(window), nullptr);
    EXPECT_EQ(barsOf(window)->sum(), 100);
    // Every bar shows its count, a bar of height 0 as well.
    ASSERT_NE(zeroLabelsOf(window), nullptr);
    // A zero label must stand at (k, 0) exactly for the bars of height 0, and for no other bar.
    for (int k = 0; k < barsOf(window)->count(); ++k) {
        const auto& zeros = zeroLabelsOf(window)->points();
        const bool labelled =
            std::any_of(zeros.begin(), zeros.end(), [k](const QPointF& p) { return p == QPointF(k, 0); });
        EXPECT_EQ(labelled, barsOf(window)->at(k) == 0) << k;
    }
    // Changing the range keeps the bar type, and changing the type keeps the range, checked in
    // both directions.
    window.Option8->setChecked(true);
    EXPECT_TRUE(window.Option2->isChecked());
    EXPECT_EQ(barsOf(window)->sum(), 150);
    window.Option1->setChecked(true);
    EXPECT_EQ(curveOf(window)->count(), 150);
    window.Option5->setChecked(true);
    EXPECT_TRUE(window.Option1->isChecked());
    EXPECT_EQ(curveOf(window)->count(), 50);
}
