// 打印 and 保存 of a long bet list, and grading a long saved slip, each against a plain baseline; and the
// prize-check window loading and grading a saved slip of ten million bets.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>

#include "betting/BetList.h"
#include "betting/LoadedSlip.h"
#include "betting/PrizeCheck.h"
#include "betting/PrizeOutcome.h"
#include "betting/SavedSlips.h"
#include "betting/SlipCommands.h"
#include "fixtures/Fixtures.h"
#include "fixtures/RecordingDialogs.h"
#include "fixtures/RecordingShell.h"
#include "fixtures/ResidentMemory.h"
#include "gui/frmcheck.h"
#include "platform/Clock.h"

namespace {

constexpr int kQxc = 229;

// Answers every question with OK, and Save As with the path given.
RecordingDialogs answeringDialogs(std::optional<QString> saveAsPath) {
    RecordingDialogs dialogs;
    dialogs.unqueuedAnswer = true;
    dialogs.unqueuedSaveAs = std::move(saveAsPath);
    return dialogs;
}

// A program folder with a database made from the schema and one draw.
class BenchFolder {
public:
    BenchFolder() {
        createDatabaseFromSchema(folder().databasePath());
        insertDraws(folder().databasePath(), 229, {Draw{2020100, QStringLiteral("5600217")}});
    }
    ProgramFolder folder() const { return ProgramFolder(dir_.path()); }

private:
    QTemporaryDir dir_;
};

QStringList manyBets(int n) {
    QStringList bets;
    bets.reserve(n);
    for (int i = 0; i < n; ++i) bets << QStringLiteral("%1").arg(i * 7 % 10000000, 7, 10, QLatin1Char('0'));
    return bets;
}

// The bets as a filter run hands them over.
BetList betListOf(int n) {
    const QStringList bets = manyBets(n);
    return BetList::fromBets(std::vector<QString>(bets.begin(), bets.end()));
}

void printSlip(benchmark::State& state) {
    const BetList bets = betListOf(int(state.range(0)));
    BenchFolder program;
    RecordingDialogs dialogs = answeringDialogs(QString());
    RecordingShell shell;
    SystemClock clock;
    SlipCommands commands(program.folder(), dialogs, shell, clock);
    for (auto _ : state) benchmark::DoNotOptimize(commands.printSlip(slipBetsOf(bets), kQxc));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void saveSlip(benchmark::State& state) {
    const BetList bets = betListOf(int(state.range(0)));
    BenchFolder program;
    RecordingDialogs dialogs = answeringDialogs(program.folder().file(QStringLiteral("copy.txt")));
    RecordingShell shell;
    SystemClock clock;
    SlipCommands commands(program.folder(), dialogs, shell, clock);
    for (auto _ : state) benchmark::DoNotOptimize(commands.saveSlip(slipBetsOf(bets), kQxc));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Baseline: the same number of bytes, already prepared, written to one file.
void writePreparedBytes(benchmark::State& state) {
    const BetList bets = betListOf(int(state.range(0)));
    const QByteArray bytes =
        betSlipText(slipBetsOf(bets), {QStringLiteral("2020101"), QDateTime::currentDateTime()}).toUtf8();
    QTemporaryDir dir;
    for (auto _ : state) {
        QFile file(dir.filePath(QStringLiteral("slip.txt")));
        file.open(QIODevice::WriteOnly);
        benchmark::DoNotOptimize(file.write(bytes));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The stored Number of a slip of n bets: every bet followed by ",".
QString savedNumberOf(int n) {
    QString number;
    number.reserve(qsizetype(n) * 8);
    for (const QString& bet : manyBets(n)) number += bet + QLatin1Char(',');
    return number;
}

void gradeSlip(benchmark::State& state) {
    const LoadedSlip slip = LoadedSlip::fromText(savedNumberOf(int(state.range(0))));
    const QString drawn = QStringLiteral("5600217");
    for (auto _ : state) benchmark::DoNotOptimize(gradeSlip(slip, drawn));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Baseline: one plain comparison per bet.
void compareEveryBet(benchmark::State& state) {
    const LoadedSlip slip = LoadedSlip::fromText(savedNumberOf(int(state.range(0))));
    const std::uint32_t drawn = LoadedSlip::codeOf(u"5600217");
    for (auto _ : state) {
        std::size_t equal = 0;
        for (const std::uint32_t code : slip.codes()) equal += code == drawn;
        benchmark::DoNotOptimize(equal);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Loading the slip in the prize-check window: the stored bytes read into bets.
void readSavedSlip(benchmark::State& state) {
    const QByteArray number = savedNumberOf(int(state.range(0))).toUtf8();
    for (auto _ : state) benchmark::DoNotOptimize(LoadedSlip::fromUtf8(number));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// 读取保存记录 and then 中奖查询 in the prize-check window, for a saved slip of every bet from 0000000 up
// (as 保存 writes the list of a run with every digit ticked), with the lists painted afterwards.
// rss_above_start_mb: the window's resident memory after both clicks above the window just opened;
// peak_rss_above_start_mb the highest it reached meanwhile; second_check_ms a second 中奖查询, which adds
// its wins after the first's.
void gradeSavedSlip(benchmark::State& state) {
    const int n = int(state.range(0));
    BenchFolder program;
    const QString name = QStringLiteral("big-2026-3-5");
    {
        QString number;
        number.reserve(qsizetype(n) * 8);
        for (int i = 0; i < n; ++i) number += QStringLiteral("%1,").arg(i, 7, 10, QLatin1Char('0'));
        if (!SavedSlips(program.folder().databasePath()).add(name, number))
            return state.SkipWithError("the slip was not saved");
    }
    RecordingDialogs dialogs = answeringDialogs(QString());
    double rss = 0, peak = 0, secondCheckMs = 0, wins = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<frmcheck>(program.folder(), kQxc, dialogs, nullptr);
        window->show();
        QApplication::processEvents();
        window->Combo1->setEditText(name);
        window->Text2->setText(QStringLiteral("5600217"));
        const double start = residentmemory::currentMb();
        residentmemory::resetPeak();
        state.ResumeTiming();

        window->Command2->click();
        window->Command1->click();
        QApplication::processEvents();

        state.PauseTiming();
        // The most of any iteration: the heap freed by one window stays with the process for the next.
        rss = std::max(rss, residentmemory::currentMb() - start);
        peak = std::max(peak, residentmemory::peakMb() - start);
        wins = double(window->outcome().lineCount() / PrizeOutcome::LinesPerWin);
        QElapsedTimer second;
        second.start();
        window->Command1->click();
        QApplication::processEvents();
        secondCheckMs = double(second.nsecsElapsed()) / 1e6;
        if (window->outcome().lineCount() != 2 * std::size_t(wins) * PrizeOutcome::LinesPerWin)
            state.SkipWithError("the second check did not add its wins");
        window.reset();
        state.ResumeTiming();
    }
    state.counters["rss_above_start_mb"] = rss;
    state.counters["peak_rss_above_start_mb"] = peak;
    state.counters["second_check_ms"] = secondCheckMs;
    state.counters["wins"] = wins;
}

}  // namespace

BENCHMARK(printSlip)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(saveSlip)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(writePreparedBytes)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(gradeSlip)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(compareEveryBet)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(readSavedSlip)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(gradeSavedSlip)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
