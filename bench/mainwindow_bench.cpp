// The filter run as the user sees it: from the click on 过滤组号 to the totals, over 10^7 bets (all ten
// digits in every position, every row unticked), against the same run called without the window.
//
// Peak memory of one window run: /usr/bin/time -v bench/mainwindow_bench --benchmark_filter=InWindow
#include <benchmark/benchmark.h>

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>

#include "betting/FilterRun.h"
#include "fixtures/RecordingDialogs.h"
#include "fixtures/RecordingShell.h"
#include "fixtures/ResidentMemory.h"
#include "gui/ApplicationStyle.h"
#include "gui/frmMain.h"

namespace {

const char* const kSelectAll[] = {"Check11", "Check12", "Check13", "Check82",
                                  "Check84", "Check85", "Check86"};
const char* const kEnableBoxes[] = {"Check4",  "Check14", "Check10", "Check9",  "Check39", "Check40",
                                    "Check41", "Check42", "Check43", "Check38", "Check72", "Check74"};

// A program folder without a database: the run then reads no draws, as with every row unticked it needs none.
struct Window {
    QTemporaryDir dir;
    RecordingDialogs dialogs;
    RecordingShell shell;
    SystemClock clock;
    frmMain window{ProgramFolder(dir.path()), dialogs, shell, clock};

    Window() {
        dialogs.unqueuedAnswer = true;
        for (const char* name : kSelectAll)
            window.findChild<QCheckBox*>(QLatin1String(name))->setChecked(true);
        for (const char* name : kEnableBoxes)
            window.findChild<QCheckBox*>(QLatin1String(name))->setChecked(false);
        window.show();
        QApplication::processEvents();
    }
    void run() { window.findChild<QPushButton*>(QStringLiteral("Command1"))->click(); }
    QString kept() { return window.findChild<QLabel*>(QStringLiteral("Label42"))->text(); }
    QAbstractItemView* list() { return window.findChild<QAbstractItemView*>(QStringLiteral("ListView1")); }
};

// rss_above_start_mb: the window's resident memory after the runs (the list shown and painted) above the
// window shown before the first run; peak_rss_above_start_mb the highest it reached meanwhile.
void InWindow(benchmark::State& state) {
    Window w;
    const double start = residentmemory::currentMb();
    residentmemory::resetPeak();
    for (auto _ : state) {
        w.run();
        benchmark::DoNotOptimize(w.window.betList().size());
    }
    QApplication::processEvents();
    if (w.kept() != QStringLiteral("10000000注")) state.SkipWithError("the run did not keep every bet");
    state.counters["rows"] = static_cast<double>(w.list()->model()->rowCount());
    state.counters["rss_above_start_mb"] = residentmemory::currentMb() - start;
    state.counters["peak_rss_above_start_mb"] = residentmemory::peakMb() - start;
}

FilterRunInput everyBet() {
    FilterRunInput input;
    input.positions.fill(QStringLiteral("0123456789"));
    for (const FilterRowInfo& info : filterRowInfos()) input.settings[info.row].enabled = false;
    return input;
}

void WithoutWindow(benchmark::State& state) {
    const FilterRunInput input = everyBet();
    for (auto _ : state) {
        FilterRunResult result = runFilter(input);
        benchmark::DoNotOptimize(result.kept);
    }
}

// After a run: jump to the end of the list and back, painting the rows each time.
void ScrollFilledList(benchmark::State& state) {
    Window w;
    w.run();
    QScrollBar* bar = w.list()->verticalScrollBar();
    bool atEnd = false;
    for (auto _ : state) {
        atEnd = !atEnd;
        bar->setValue(atEnd ? bar->maximum() : bar->maximum() / 2);
        benchmark::DoNotOptimize(w.list()->viewport()->grab());
    }
}

// A fresh window for each repetition; the median of several steadies the ratio of the two on a machine that
// does other work as well.
BENCHMARK(InWindow)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(7)->DisplayAggregatesOnly();
BENCHMARK(WithoutWindow)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(7)
    ->DisplayAggregatesOnly();
BENCHMARK(ScrollFilledList)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    applyApplicationFont(app);
    benchmark::Initialize(&argc, argv);
    // The first runs of a process wait for the kernel to gather free huge pages; they would count against
    // whichever case comes first.
    for (int run = 0; run < 8; ++run) runFilter(everyBet());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
