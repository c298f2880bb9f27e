// The history windows over the real draws with "*" (all draws): each builder, and each window opened on all
// draws and painted, against the baseline of reading the draws alone.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QRadioButton>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "analysis/AnalysisTable.h"
#include "analysis/DrawRange.h"
#include "analysis/OmissionGrid.h"
#include "analysis/RefChart.h"
#include "fixtures/Fixtures.h"
#include "gui/ApplicationStyle.h"
#include "gui/Frm2Dpic.h"
#include "gui/frmpic1.h"
#include "gui/frmpic2.h"
#include "gui/frmpic3.h"

namespace {

// Type id under which the real draws are inserted, and the one every benchmark reads back.
constexpr int kTypeId = 229;
// Set once in main before any benchmark runs; every later read opens the file at this path.
QString databasePath;

// Ends the whole process with status 1, so a broken fixture stops the run before anything is
// timed.
void fail(const QString& what) {
    std::fprintf(stderr, "%s\n", qPrintable(what));
    std::exit(1);
}

// A database from the schema holding the real draws, in a folder that lives as long as the program.
void createRealDrawDatabase(const QString& path) {
    const std::vector<Draw> draws = readRealDraws();
    // The count is checked so that every timing is taken over the same full set of draws.
    if (draws.size() != 2497) fail(QStringLiteral("expected 2497 draws, read %1").arg(draws.size()));
    QString error = createDatabaseFromSchema(path);
    // The draws are inserted only if the schema was created; an error from either step ends the
    // run through fail.
    if (error.isEmpty()) error = insertDraws(path, kTypeId, draws);
    if (!error.isEmpty()) fail(error);
}

// Builds a new DrawDatabase on the shared path at each call, so the benchmarks construct one
// inside their timed loops.
DrawDatabase database() {
    return DrawDatabase(databasePath);
}

// Baseline: the other builder benchmarks repeat this same read before building, so their time
// minus this one is the builder's own cost.
void BM_ReadAllDraws(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(readDrawRange(database(), kTypeId, DrawRange::All));
}
BENCHMARK(BM_ReadAllDraws)->Unit(benchmark::kMillisecond);

void BM_PatternTable(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(buildAnalysisTable(AnalysisTableKind::PatternTable,
                                                    readDrawRange(database(), kTypeId, DrawRange::All)));
}
BENCHMARK(BM_PatternTable)->Unit(benchmark::kMillisecond);

void BM_ParityTable(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(buildAnalysisTable(AnalysisTableKind::ParityTable,
                                                    readDrawRange(database(), kTypeId, DrawRange::All)));
}
BENCHMARK(BM_ParityTable)->Unit(benchmark::kMillisecond);

void BM_OmissionGrid(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(buildOmissionGrid(readDrawRange(database(), kTypeId, DrawRange::All)));
}
BENCHMARK(BM_OmissionGrid)->Unit(benchmark::kMillisecond);

// Each id here becomes one separate run of both the curve and the bar chart benchmarks, through
// ArgsProduct.
const std::vector<int64_t> kChartIds{0, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 26, 27, 28, 29, 30};

void BM_CurveChart(benchmark::State& state) {
    // The chart id given by ArgsProduct for this run.
    const int id = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(buildCurveChart(id, readDrawRange(database(), kTypeId, DrawRange::All)));
}
BENCHMARK(BM_CurveChart)->ArgsProduct({kChartIds})->Unit(benchmark::kMillisecond);

void BM_BarChart(benchmark::State& state) {
    const int id = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(buildBarChart(id, readDrawRange(database(), kTypeId, DrawRange::All)));
}
BENCHMARK(BM_BarChart)->ArgsProduct({kChartIds})->Unit(benchmark::kMillisecond);

// A window as the user meets it: opened, switched to "全部", painted once.
template <typename Window, typename... Args>
void openOnAllDraws(benchmark::State& state, Args... args) {
    // The window is built and destroyed inside the loop, so each iteration counts construction,
    // the switch and one paint.
    for (auto _ : state) {
        Window window(database(), kTypeId, args...);
        // Checking this button before grab makes the paint show the all-draws view rather than the
        // window's initial one.
        window.Option8->setChecked(true);
        // grab renders the window into a pixmap, which forces a full paint; DoNotOptimize keeps
        // the result from being discarded.
        benchmark::DoNotOptimize(window.grab());
    }
}

void BM_Open_frmpic1(benchmark::State& state) {
    openOnAllDraws<frmpic1>(state);
}
BENCHMARK(BM_Open_frmpic1)->Unit(benchmark::kMillisecond);
void BM_Open_frmpic2(benchmark::State& state) {
    openOnAllDraws<frmpic2>(state);
}
BENCHMARK(BM_Open_frmpic2)->Unit(benchmark::kMillisecond);
void BM_Open_frmpic3(benchmark::State& state) {
    openOnAllDraws<frmpic3>(state);
}
BENCHMARK(BM_Open_frmpic3)->Unit(benchmark::kMillisecond);

void BM_Open_Frm2Dpic_Curve(benchmark::State& state) {
    // The Arg value is forwarded to the Frm2Dpic constructor after the database and type id.
    openOnAllDraws<Frm2Dpic>(state, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_Open_Frm2Dpic_Curve)->Arg(5)->Arg(6)->Arg(27)->Unit(benchmark::kMillisecond);

// Written out rather than through openOnAllDraws, because it checks Option2 and then Option8
// before painting.
void BM_Open_Frm2Dpic_Bars(benchmark::State& state) {
    for (auto _ : state) {
        Frm2Dpic window(database(), kTypeId, static_cast<int>(state.range(0)));
        window.Option2->setChecked(true);
        window.Option8->setChecked(true);
        benchmark::DoNotOptimize(window.grab());
    }
}
BENCHMARK(BM_Open_Frm2Dpic_Bars)->Arg(5)->Arg(6)->Arg(27)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Falls back to the offscreen platform only when the caller chose none, so the windows can be
    // built and painted without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    applyApplicationFont(app);
    // The folder lives until main returns, so the database file stays for every benchmark and is
    // removed afterwards.
    QTemporaryDir folder;
    databasePath = folder.filePath(QStringLiteral("mstdgkcj.dll"));
    // Built before benchmark::Initialize, so a failure exits before any benchmark is registered to
    // run.
    createRealDrawDatabase(databasePath);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
