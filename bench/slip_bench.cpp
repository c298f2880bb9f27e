// 打印 and 保存 of a long bet list, and grading a long saved slip, each against a plain baseline.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "betting/BetList.h"
#include "betting/PrizeCheck.h"
#include "betting/SavedSlips.h"
#include "betting/SlipCommands.h"
#include "fixtures/Fixtures.h"
#include "fixtures/RecordingDialogs.h"
#include "fixtures/RecordingShell.h"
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

void gradeSlip(benchmark::State& state) {
    const QStringList list = manyBets(int(state.range(0)));
    const std::vector<QString> bets(list.begin(), list.end());
    const QString drawn = QStringLiteral("5600217");
    for (auto _ : state) benchmark::DoNotOptimize(gradeSlip(bets, drawn));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Baseline: one plain comparison per bet.
void compareEveryBet(benchmark::State& state) {
    const QStringList list = manyBets(int(state.range(0)));
    const std::vector<QString> bets(list.begin(), list.end());
    const QString drawn = QStringLiteral("5600217");
    for (auto _ : state) {
        qsizetype equal = 0;
        for (const QString& bet : bets) equal += bet == drawn;
        benchmark::DoNotOptimize(equal);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Loading the slip in the prize-check window: the stored text cut into bets.
void readSavedSlip(benchmark::State& state) {
    QString number;
    for (const QString& bet : manyBets(int(state.range(0)))) number += bet + QLatin1Char(',');
    for (auto _ : state) benchmark::DoNotOptimize(SavedSlips::betsOf(number));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(printSlip)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(saveSlip)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(writePreparedBytes)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(gradeSlip)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(compareEveryBet)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(readSavedSlip)->Arg(100'000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
