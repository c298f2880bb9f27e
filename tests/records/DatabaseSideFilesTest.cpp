// What stands at the database's names (the file, its journal, its log) when it is not what SQLite put
// there, and the journal a write killed before its commit leaves. Each start runs in a child process with a
// deadline, so that one that waits fails instead of holding the suite.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>

#include "records/DatabaseFiles.h"
#include "records/DrawDatabase.h"
#include "records/LocalDatabase.h"
#include "support/QtPrinters.h"
#include "support/QtWarningsFailChild.h"
#include "support/SecondUser.h"
#include "support/TempProgramFolder.h"
#include "support/WriterProcess.h"

namespace {

using namespace std::chrono_literals;

struct ChildRun {
    bool ended = false;  // within the deadline
    int status = 0;      // as waitpid gives it
    QByteArray report;   // what the child wrote
    std::chrono::milliseconds took{};
};

// Runs work in a child process of this one, which hands back what work returns; a child still running at
// the deadline is killed.
ChildRun runInChild(const std::function<QByteArray()>& work, std::chrono::milliseconds deadline = 2s) {
    ChildRun run;
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0) return run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return run;
    }
    if (child == 0) {
        ::close(channel[0]);
        childwarnings::failChildOnQtWarnings();
        const QByteArray report = work();
        const bool written =
            ::write(channel[1], report.constData(), static_cast<size_t>(report.size())) == report.size();
        ::_exit(childwarnings::exitCode(written));
    }
    ::close(channel[1]);
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - (std::chrono::steady_clock::now() - start));
        if (left.count() <= 0) break;
        pollfd readable{channel[0], POLLIN, 0};
        const int ready = ::poll(&readable, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char bytes[256];
        const ssize_t read = ::read(channel[0], bytes, sizeof bytes);
        if (read <= 0) {
            run.ended = true;  // the child's end of the channel closed as it exited
            break;
        }
        run.report.append(bytes, read);
    }
    ::close(channel[0]);
    if (!run.ended) ::kill(child, SIGKILL);
    ::waitpid(child, &run.status, 0);
    run.took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    return run;
}

QStringList namesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

enum class Kind { Nothing, RegularFile, Pipe, Device, Folder, LinkToPipe, Other };

const char* nameOf(Kind kind) {
    switch (kind) {
        case Kind::Nothing:
            return "nothing";
        case Kind::RegularFile:
            return "a regular file";
        case Kind::Pipe:
            return "a pipe";
        case Kind::Device:
            return "a device";
        case Kind::Folder:
            return "a folder";
        case Kind::LinkToPipe:
            return "a link to a pipe";
        case Kind::Other:
            break;
    }
    return "something else";
}

// What stands at the name itself, a link not followed.
Kind kindAt(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::lstat(name.constData(), &status) != 0) return Kind::Nothing;
    if (S_ISREG(status.st_mode)) return Kind::RegularFile;
    if (S_ISFIFO(status.st_mode)) return Kind::Pipe;
    if (S_ISCHR(status.st_mode)) return Kind::Device;
    if (S_ISDIR(status.st_mode)) return Kind::Folder;
    if (S_ISLNK(status.st_mode) && ::stat(name.constData(), &status) == 0 && S_ISFIFO(status.st_mode))
        return Kind::LinkToPipe;
    return Kind::Other;
}

// The device is a null device, which reads as empty and takes every write.
bool make(Kind kind, const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
        case Kind::Pipe:
            return ::mkfifo(name.constData(), 0600) == 0;
        case Kind::Device:
            return ::mknod(name.constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
        case Kind::Folder:
            return ::mkdir(name.constData(), 0700) == 0;
        case Kind::LinkToPipe: {
            const QByteArray pipe = name + ".pipe";
            return ::mkfifo(pipe.constData(), 0600) == 0 &&
                   ::symlink(pipe.constData(), name.constData()) == 0;
        }
        default:
            return false;
    }
}

// What the start makes of the program folder, and then a use of the program: the draws it reads, a draw
// stored as the draw-entry window and as the online update store one, and the save's clean-up.
std::string startAndUse(const QString& databasePath) {
    DrawDatabase db(databasePath);
    db.restoreRollbackJournal();
    const std::size_t draws = db.ListDraws(229).size();
    const bool latest = db.openReader().FindLatestDraw(229).has_value();
    const bool entered = db.SaveDraw(229, 2020002, DrawColumns{.haoma = QStringLiteral("2222222"), .id = 1});
    const bool updated =
        db.openWriter().SaveDraw(229, 2020003, DrawColumns{.haoma = QStringLiteral("3333333"), .id = 1});
    db.dropStaleJournal();
    return std::to_string(draws) + " draws read, latest " + (latest ? "found" : "none") + ", entry " +
           (entered ? "stored" : "failed") + ", update " + (updated ? "stored" : "failed");
}

}  // namespace

// A pipe at any of the names used to keep the start from ever showing its window: the start's look at the
// file's header opened a pipe at its name, and SQLite's look for a hot journal opened one at the journal's,
// each waiting for a writer. Whatever stands there now, the start goes on at once and leaves it as it is;
// the draws read are the file's, or none where SQLite cannot use what stands there.
TEST(WhatStandsAtTheDatabasesNames, NeitherHoldsTheStartNorAnyReadOrWrite) {
    constexpr auto kRefused = "0 draws read, latest none, entry failed, update failed";
    constexpr auto kUsed = "1 draws read, latest found, entry stored, update stored";
    const struct {
        const char* suffix;  // after mstdgkcj.dll
        Kind kind;
        const char* use;
        bool stays;                 // false: nothing stands at the name afterwards
        bool throughALink = false;  // the file is elsewhere, a link to it at its name
    } cases[] = {
        {"", Kind::Pipe, kRefused, true},
        {"", Kind::LinkToPipe, kRefused, true},
        {"", Kind::Device, kRefused, true},
        {"", Kind::Folder, kRefused, true},
        {"-journal", Kind::Pipe, kRefused, true},
        {"-journal", Kind::Device, kRefused, true},
        {"-journal", Kind::Folder, kRefused, true},
        // SQLite names the journal after the file the link leads to.
        {"-journal", Kind::Pipe, kRefused, true, true},
        // SQLite opens its log for reading and writing, which never waits on a pipe, and takes what stands
        // there for a log of its own, removed once the file is closed.
        {"-wal", Kind::Pipe, kUsed, false},
        {"-wal", Kind::Device, kUsed, false},
        {"-wal", Kind::Folder, kRefused, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("mstdgkcj.dll") + c.suffix + " is " + nameOf(c.kind) +
                     (c.throughALink ? ", the file reached through a link" : ""));
        const bool atTheFile = *c.suffix == '\0';
        TempProgramFolder folder(atTheFile ? TempProgramFolder::Database::Missing
                                           : TempProgramFolder::Database::FromSchema);
        if (!atTheFile) folder.addDraw(229, 2020001, QStringLiteral("1111111"));
        QTemporaryDir elsewhere;
        QString file = folder.databasePath();
        if (c.throughALink) {
            file = elsewhere.filePath(QStringLiteral("mstdgkcj.dll"));
            ASSERT_TRUE(QFile::rename(folder.databasePath(), file));
            ASSERT_TRUE(QFile::link(file, folder.databasePath()));
        }
        const QString name = file + QString::fromLatin1(c.suffix);
        if (!make(c.kind, name)) {
            // Making a device needs a privilege a container may lack.
            ASSERT_EQ(c.kind, Kind::Device) << std::strerror(errno);
            std::cout << "[  NOTE    ] no device can be made here: " << std::strerror(errno) << '\n';
            continue;
        }

        const ChildRun run =
            runInChild([&] { return QByteArray::fromStdString(startAndUse(folder.databasePath())); });
        EXPECT_TRUE(run.ended) << "still waiting after " << run.took.count() << " ms";
        if (!run.ended) continue;
        EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << "status " << run.status;
        EXPECT_EQ(run.report.toStdString(), c.use);
        EXPECT_STREQ(nameOf(kindAt(name)), nameOf(c.stays ? c.kind : Kind::Nothing));
    }
}

// A save killed once its row is written and before the row's commit leaves the rollback journal with the
// row's page in it, unsynced: not hot, so every read ignores it and it would stay until the next write.
TEST(StaleJournal, AWriteKilledBeforeItsCommitLeavesAJournalThatIsDropped) {
    TempProgramFolder folder;
    folder.addDraw(229, 2020001, QStringLiteral("1111111"));
    const QString journal = folder.databasePath() + QStringLiteral("-journal");
    const ChildRun killed = runInChild([&] {
        LocalDatabase db(folder.databasePath());
        QSqlQuery query(db.connection());
        if (db.isOpen() && query.exec(QStringLiteral("BEGIN IMMEDIATE")) &&
            query.exec(QStringLiteral("INSERT INTO tbsave (tbdate, Number) VALUES ('mine', '1234567,')")))
            std::raise(SIGKILL);
        return QByteArray("not written");
    });
    ASSERT_TRUE(killed.ended);
    ASSERT_TRUE(WIFSIGNALED(killed.status) && WTERMSIG(killed.status) == SIGKILL) << killed.report.data();
    ASSERT_EQ(namesIn(folder.path()), (QStringList{"mstdgkcj.dll", "mstdgkcj.dll-journal"}));
    ASSERT_EQ(databasefiles::journalPathOf(folder.databasePath()), journal);

    DrawDatabase db(folder.databasePath());
    db.restoreRollbackJournal();
    EXPECT_EQ(db.ListDraws(229), (std::vector<Draw>{{2020001, "1111111"}}));
    ASSERT_EQ(kindAt(journal), Kind::RegularFile);  // read past, not rolled back

    db.dropStaleJournal();
    EXPECT_EQ(namesIn(folder.path()), QStringList{"mstdgkcj.dll"});
    EXPECT_EQ(folder.count("SELECT count(*) FROM tbsave"), 0);
    EXPECT_EQ(db.ListDraws(229), (std::vector<Draw>{{2020001, "1111111"}}));
    EXPECT_EQ(folder.count("SELECT count(*) FROM pragma_journal_mode WHERE journal_mode = 'delete'"), 1);
}

// While the online update writes, SQLite keeps its log and the log's index beside the file.
TEST(DatabaseSideFiles, AreTheNamesSQLiteWritesBesideTheFile) {
    TempProgramFolder folder;
    WriterProcess writer(folder.databasePath(), 2100001);
    writer.save(2100001);
    EXPECT_EQ(namesIn(folder.path()), (QStringList{"mstdgkcj.dll", "mstdgkcj.dll-shm", "mstdgkcj.dll-wal"}));
    EXPECT_EQ(databasefiles::sideFilePathsOf(folder.databasePath()),
              (QStringList{folder.path() + "/mstdgkcj.dll-journal", folder.path() + "/mstdgkcj.dll-wal",
                           folder.path() + "/mstdgkcj.dll-shm"}));
    writer.kill();
}

// SQLite rolls a hot journal at the database's name into the file before its first read, whoever wrote it.
// Another user's journal, made from a copy of the file with draws of theirs (a write killed after its pages
// spilled), is never rolled in: the file is not opened while it stands there, and keeps its own draws.
TEST(AnotherUsersSideFile, IsNeverRolledIntoTheDatabase) {
    if (!SecondUser::available()) GTEST_SKIP() << "needs root and the user nobody";
    TempProgramFolder folder;
    folder.addDraw(229, 2020001, QStringLiteral("1111111"));
    const QTemporaryDir theirs;
    const QString copy = theirs.filePath(QStringLiteral("mstdgkcj.dll"));
    ASSERT_TRUE(QFile::copy(folder.databasePath(), copy));
    const ChildRun killed = runInChild([&] {
        LocalDatabase db(copy);
        QSqlQuery query(db.connection());
        if (db.isOpen() && query.exec(QStringLiteral("UPDATE lishi SET k_haoma = '6666666'")) &&
            query.exec(QStringLiteral("PRAGMA cache_size = 1")) &&
            query.exec(QStringLiteral("BEGIN IMMEDIATE")) &&
            query.exec(QStringLiteral("UPDATE lishi SET k_haoma = '0000000'")) &&
            query.exec(QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                "INSERT INTO tbsave (tbdate, Number) SELECT 'x', hex(randomblob(200)) FROM n")))
            std::raise(SIGKILL);
        return QByteArray("not written");
    });
    ASSERT_TRUE(killed.ended && WIFSIGNALED(killed.status)) << killed.report.data();
    const QString journal = databasefiles::journalPathOf(folder.databasePath());
    ASSERT_TRUE(QFile::copy(databasefiles::journalPathOf(copy), journal));
    ASSERT_TRUE(SecondUser::own(journal));

    DrawDatabase db(folder.databasePath());
    db.restoreRollbackJournal();
    for (const Draw& draw : db.ListDraws(229)) ADD_FAILURE() << "read " << draw.number.toStdString();
    EXPECT_EQ(kindAt(journal), Kind::RegularFile);
    ASSERT_TRUE(QFile::remove(journal));
    EXPECT_EQ(db.ListDraws(229), (std::vector<Draw>{{2020001, "1111111"}}));
}
