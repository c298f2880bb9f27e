// Storing a downloaded draw history into the local database, one committed row at a time as the online
// update does, so that every row stored survives a crash of the program. Compared in one run with the same
// rows committed one by one in the file's ordinary rollback journal, and with all rows in one transaction
// (fast, but a crash would lose them all). Also what the start pays to return a file that a killed writer
// left in its log to the rollback journal, and what it pays when there is nothing to return, against the
// one read of issues that every start makes.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "fixtures/Fixtures.h"
#include "records/DrawDatabase.h"
#include "records/LocalDatabase.h"

namespace {

constexpr int kRows = 5000;

// The real history twice over (the second copy under later issue numbers): 5000 rows, newest first,
// as the server answers.
std::vector<Draw> downloadedRows() {
    std::vector<Draw> real = readRealDraws();
    if (real.empty()) real.push_back(Draw{2004001, QStringLiteral("1234567")});
    std::vector<Draw> rows;
    for (int i = 0; static_cast<int>(rows.size()) < kRows; ++i) {
        const Draw& r = real[static_cast<size_t>(i) % real.size()];
        const qint64 copy = i / static_cast<int>(real.size());
        // k_haoma and k_s_hao joined, as the update stores them
        rows.push_back(Draw{r.issue + 1000000 * copy, r.number.left(6) + r.number.mid(6)});
    }
    std::reverse(rows.begin(), rows.end());
    return rows;
}

const std::vector<Draw>& rows() {
    static const std::vector<Draw> all = downloadedRows();
    return all;
}

void createDatabase(const QString& path) {
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    createDatabaseFromSchema(path);
}

// A fresh database beside the benchmark, on the disk the program folder lives on; with arg 1 it holds
// every row already, as at the second update of a lottery.
QString freshDatabase(const QTemporaryDir& dir, bool filled) {
    const QString path = dir.filePath(QStringLiteral("mstdgkcj.dll"));
    createDatabase(path);
    if (filled) {
        DrawDatabase::Writer writer = DrawDatabase(path).openWriter();
        for (const Draw& r : rows()) writer.SaveDraw(229, r.issue, DrawColumns{.haoma = r.number, .id = 1});
    }
    return path;
}

QTemporaryDir benchDir() {
    return QTemporaryDir(QCoreApplication::applicationDirPath() + QStringLiteral("/store-XXXXXX"));
}

void BM_UpdateWriter(benchmark::State& state) {
    const QTemporaryDir dir = benchDir();
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = freshDatabase(dir, state.range(0) == 1);
        state.ResumeTiming();
        DrawDatabase::Writer writer = DrawDatabase(path).openWriter();
        for (const Draw& r : rows())
            if (!writer.SaveDraw(229, r.issue, DrawColumns{.haoma = r.number, .id = 1}))
                state.SkipWithError("save failed");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// The rows stored one statement each, an upsert over the schema's unique index, on a connection in the
// file's own journal mode. (The writer finds the pair's row and edits or adds it, without relying on the
// index, in a transaction of its own per row.)
void saveRows(QSqlDatabase& connection, benchmark::State& state) {
    QSqlQuery query(connection);
    query.prepare(QStringLiteral(
        "INSERT INTO lishi (typeid, k_no, k_haoma, id) VALUES (?, ?, ?, ?) "
        "ON CONFLICT (typeid, k_no) DO UPDATE SET k_haoma = excluded.k_haoma, id = excluded.id"));
    for (const Draw& r : rows()) {
        query.addBindValue(229);
        query.addBindValue(r.issue);
        query.addBindValue(r.number);
        query.addBindValue(1);
        if (!query.exec()) state.SkipWithError("save failed");
    }
}

void BM_RollbackJournalPerRow(benchmark::State& state) {
    const QTemporaryDir dir = benchDir();
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = freshDatabase(dir, state.range(0) == 1);
        state.ResumeTiming();
        LocalDatabase db(path);
        saveRows(db.connection(), state);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_OneTransaction(benchmark::State& state) {
    const QTemporaryDir dir = benchDir();
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = freshDatabase(dir, state.range(0) == 1);
        state.ResumeTiming();
        LocalDatabase db(path);
        db.connection().transaction();
        saveRows(db.connection(), state);
        db.connection().commit();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// The files a writer killed after storing every row leaves: the database and its log, copied while the
// writer is still open.
struct CrashImage {
    QByteArray database, log;
};

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& contents) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(contents);
}

CrashImage crashImage(const QTemporaryDir& dir) {
    const QString path = freshDatabase(dir, false);
    DrawDatabase::Writer writer = DrawDatabase(path).openWriter();
    for (const Draw& r : rows()) writer.SaveDraw(229, r.issue, DrawColumns{.haoma = r.number, .id = 1});
    return CrashImage{contentsOf(path), contentsOf(path + QStringLiteral("-wal"))};
}

// With arg 1 the file as a killed writer left it, with 0 a file closed in good order (the start then only
// reads its header).
void BM_StartRestoresTheJournal(benchmark::State& state) {
    const QTemporaryDir dir = benchDir();
    const CrashImage image = crashImage(dir);
    if (image.log.isEmpty()) state.SkipWithError("the writer left no log");
    const QString path = dir.filePath(QStringLiteral("mstdgkcj.dll"));
    const bool logged = state.range(0) == 1;
    if (!logged) {
        writeFile(path, image.database);
        writeFile(path + QStringLiteral("-wal"), image.log);
        DrawDatabase(path).restoreRollbackJournal();
    }
    for (auto _ : state) {
        if (logged) {
            state.PauseTiming();
            writeFile(path, image.database);
            writeFile(path + QStringLiteral("-wal"), image.log);
            state.ResumeTiming();
        }
        DrawDatabase(path).restoreRollbackJournal();
    }
    if (QFile::exists(path + QStringLiteral("-wal"))) state.SkipWithError("the log is still there");
}

void BM_StartReadsTheIssues(benchmark::State& state) {
    const QTemporaryDir dir = benchDir();
    const QString path = freshDatabase(dir, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(DrawDatabase(path).ListIssues(229, DrawDatabase::Order::Ascending));
}

}  // namespace

BENCHMARK(BM_UpdateWriter)->ArgName("filled")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
// About 1 ms a row on an ordinary disk: one run is enough to show it.
BENCHMARK(BM_RollbackJournalPerRow)
    ->ArgName("filled")
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_OneTransaction)->ArgName("filled")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartRestoresTheJournal)
    ->ArgName("logged")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_StartReadsTheIssues)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);  // Qt SQL needs one
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
