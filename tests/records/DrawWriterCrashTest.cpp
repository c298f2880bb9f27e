// The online update's writer killed for real (SIGKILL from here) at points the test picks, and the start
// that follows.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <chrono>
#include <functional>
#include <vector>

#include "fixtures/Fixtures.h"
#include "records/DrawDatabase.h"
#include "support/QtPrinters.h"
#include "support/TempProgramFolder.h"
#include "support/WriterProcess.h"

namespace {

constexpr qint64 kFirstIssue = 2100001;

QString numberOf(qint64 issue) {
    return QString::number(issue).right(7);
}

QStringList rowsOf(const std::vector<Draw>& draws) {
    QStringList rows;
    for (const Draw& d : draws) rows << QStringLiteral("%1 %2").arg(d.issue).arg(d.number);
    return rows;
}

qint64 sizeOf(const QString& path) {
    return QFileInfo(path).size();  // 0 for a missing file
}

// Bytes 18 and 19 of the header: 1 in the rollback journal, 2 in the write-ahead log.
QByteArray journalBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.read(20).mid(18, 2);
}

// Whether the last whole frame of a write-ahead log ends a commit: its header then holds the database's
// size in pages, otherwise 0.
bool lastFrameEndsACommit(const QString& walPath) {
    QFile wal(walPath);
    if (!wal.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = wal.readAll();
    if (bytes.size() < 32) return false;
    const qint64 frameSize = 24 + qFromBigEndian<quint32>(bytes.constData() + 8);
    const qint64 frames = (bytes.size() - 32) / frameSize;
    if (frames == 0) return false;
    return qFromBigEndian<quint32>(bytes.constData() + 32 + (frames - 1) * frameSize + 4) != 0;
}

// Polls without a pause, so as to catch a step that lasts a millisecond; false after ten seconds.
bool waitFor(const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end)
        if (condition()) return true;
    return false;
}

class DrawWriterCrashTest : public ::testing::Test {
protected:
    void SetUp() override {
        history = readRealDraws();
        ASSERT_GE(history.size(), 40u);
        history.resize(40);
        ASSERT_EQ(insertDraws(folder.databasePath(), 229, history), QString());
    }
    QString path() const { return folder.databasePath(); }

    // The history with the writer's rows up to lastIssue.
    std::vector<Draw> expectedUpTo(qint64 lastIssue) const {
        std::vector<Draw> rows = history;
        for (qint64 issue = kFirstIssue; issue <= lastIssue; ++issue)
            rows.push_back({issue, numberOf(issue)});
        return rows;
    }

    // What the next start must leave: the file in the rollback journal, nothing beside it, and every row
    // expected in the file alone, read from a copy of it in another folder. The copy comes first: the
    // last connection to a file in the log moves the log into the file as it closes, but leaves the file
    // in the log.
    void expectRestored(const std::vector<Draw>& expected) const {
        QTemporaryDir elsewhere;
        const QString copy = elsewhere.filePath(QStringLiteral("mstdgkcj.dll"));
        ASSERT_TRUE(QFile::copy(path(), copy));
        EXPECT_EQ(rowsOf(DrawDatabase(copy).ListDraws(229)), rowsOf(expected));
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"mstdgkcj.dll"});
        EXPECT_EQ(journalBytes(path()), QByteArray("\x01\x01"));
        EXPECT_EQ(folder.count("SELECT count(*) FROM pragma_journal_mode WHERE journal_mode = 'delete'"), 1);
    }

    TempProgramFolder folder;
    std::vector<Draw> history;
};

}  // namespace

TEST_F(DrawWriterCrashTest, KilledBetweenTwoCommitsTheNextStartFindsEveryRowInTheFile) {
    {
        WriterProcess writer(path(), kFirstIssue);
        for (qint64 issue = kFirstIssue; issue < kFirstIssue + 300; ++issue) writer.save(issue);
        writer.kill();
    }
    ASSERT_TRUE(QFile::exists(path() + QStringLiteral("-wal")));  // what the kill left
    DrawDatabase(path()).restoreRollbackJournal();
    expectRestored(expectedUpTo(kFirstIssue + 299));
}

// The row being committed is cut off in the log: the start keeps every row before it and none of it.
TEST_F(DrawWriterCrashTest, KilledWhileACommitIsWrittenTheNextStartKeepsEveryRowBeforeIt) {
    constexpr qint64 kCut = kFirstIssue + 20;
    // The cut row brings a megabyte and a half with it, so that its commit writes hundreds of pages to the
    // log, all of them at the commit (they fit the page cache), and there is time to kill the writer there.
    folder.exec("CREATE TABLE ballast (b BLOB)");
    folder.exec(QStringLiteral("CREATE TRIGGER heavy AFTER INSERT ON lishi WHEN NEW.k_no = %1 "
                               "BEGIN INSERT INTO ballast VALUES (zeroblob(1500000)); END")
                    .arg(kCut));
    const QString wal = path() + QStringLiteral("-wal");
    bool cutInTheCommit = false;
    for (int attempt = 0; attempt < 10 && !cutInTheCommit; ++attempt) {
        SCOPED_TRACE(attempt);
        if (attempt > 0) {
            ASSERT_EQ(rowsOf(DrawDatabase(path()).ListDraws(229)), rowsOf(expectedUpTo(kCut - 1)));
            DrawDatabase(path()).restoreRollbackJournal();  // the writer starts from an empty log again
        }
        WriterProcess writer(path(), kFirstIssue);
        for (qint64 issue = kFirstIssue; issue < kCut; ++issue) writer.save(issue);
        const qint64 committed = sizeOf(wal);
        writer.send("save");
        ASSERT_TRUE(waitFor([&] { return sizeOf(wal) > committed; }));
        writer.kill();
        // A commit that ended before the kill landed is tried again.
        cutInTheCommit = !lastFrameEndsACommit(wal);
        if (!cutInTheCommit) {
            folder.exec(QStringLiteral("DELETE FROM lishi WHERE k_no = %1").arg(kCut));
            folder.exec("DELETE FROM ballast");
        }
    }
    ASSERT_TRUE(cutInTheCommit) << "no kill landed inside the commit";
    DrawDatabase(path()).restoreRollbackJournal();
    expectRestored(expectedUpTo(kCut - 1));
    EXPECT_EQ(folder.count("SELECT count(*) FROM ballast"), 0);
}

// The writer's own return to the rollback journal as it closes: it copies the log into the file, removes
// the log and rewrites the file's header under a rollback journal. Killed at any of those steps, the start
// finishes it; a journal left hot must be rolled back before the file can be read at all.
TEST_F(DrawWriterCrashTest, KilledWhileClosingTheNextStartFindsEveryRowInTheFile) {
    constexpr qint64 kLast = kFirstIssue + 20;
    const QString wal = path() + QStringLiteral("-wal");
    const QString journal = path() + QStringLiteral("-journal");
    const auto logged = [&] { return journalBytes(path()) == "\x02\x02"; };
    qint64 sizeBeforeClose = 0;
    const struct {
        const char* step;
        std::function<bool()> reached;  // polled until it holds, then the kill is sent
    } steps[] = {
        {"copying the log into the file",
         [&] { return sizeOf(path()) > sizeBeforeClose && QFile::exists(wal); }},
        {"the journal begun, the header not yet rewritten",
         [&] { return QFile::exists(journal) && logged(); }},
        {"the header rewritten, the journal still there",
         [&] { return QFile::exists(journal) && !logged(); }},
    };
    // A heavy row makes the copy long enough to be caught.
    folder.exec("CREATE TABLE ballast (b BLOB)");
    folder.exec(QStringLiteral("CREATE TRIGGER heavy AFTER INSERT ON lishi WHEN NEW.k_no = %1 "
                               "BEGIN INSERT INTO ballast VALUES (zeroblob(1500000)); END")
                    .arg(kLast));
    const std::vector<Draw> stored = expectedUpTo(kLast);
    const auto closed = [&] { return !QFile::exists(wal) && !QFile::exists(journal) && !logged(); };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        // A step of a few milliseconds is now and then over before the kill lands: the close is tried again.
        bool caught = false;
        for (int attempt = 0; attempt < 10 && !caught; ++attempt) {
            folder.exec("DELETE FROM ballast");
            folder.exec(QStringLiteral("DELETE FROM lishi WHERE k_no = %1").arg(kLast));
            WriterProcess writer(path(), kFirstIssue);
            for (qint64 issue = kFirstIssue; issue <= kLast; ++issue) writer.save(issue);
            sizeBeforeClose = sizeOf(path());
            writer.send("close");
            ASSERT_TRUE(waitFor([&] { return step.reached() || closed(); }));
            writer.kill();
            caught = step.reached();
        }
        ASSERT_TRUE(caught) << "no kill landed in this step";
        DrawDatabase(path()).restoreRollbackJournal();
        expectRestored(stored);
        EXPECT_EQ(folder.count("SELECT count(*) FROM ballast"), 1);
    }
}

// A start while another writer (another run of the program) is still storing leaves that writer's log to
// it; the start after that writer was killed restores the file.
TEST_F(DrawWriterCrashTest, FileHeldByARunningWriterIsLeftToItUntilTheNextStart) {
    WriterProcess writer(path(), kFirstIssue);
    for (qint64 issue = kFirstIssue; issue < kFirstIssue + 30; ++issue) writer.save(issue);
    DrawDatabase(path()).restoreRollbackJournal();
    EXPECT_EQ(journalBytes(path()), QByteArray("\x02\x02"));
    EXPECT_TRUE(QFile::exists(path() + QStringLiteral("-wal")));
    EXPECT_EQ(rowsOf(DrawDatabase(path()).ListDraws(229)), rowsOf(expectedUpTo(kFirstIssue + 29)));
    writer.save(kFirstIssue + 30);
    writer.kill();
    DrawDatabase(path()).restoreRollbackJournal();
    expectRestored(expectedUpTo(kFirstIssue + 30));
}

TEST(DrawWriterCrash, ClosedWriterLeavesTheFileInItsOrdinaryJournal) {
    TempProgramFolder folder;
    {
        DrawDatabase::Writer writer = DrawDatabase(folder.databasePath()).openWriter();
        ASSERT_TRUE(writer.SaveDraw(229, 2005001, DrawColumns{.haoma = QStringLiteral("1234567"), .id = 1}));
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"mstdgkcj.dll"});
    EXPECT_EQ(folder.count("SELECT count(*) FROM pragma_journal_mode WHERE journal_mode = 'delete'"), 1);
}
