// The online update against a draw server that stops sending in the middle of its answer, or sends it
// slowly, through a proxy in front of the stand-in server. The update runs in a process of its own
// (tests/records/child/OnlineUpdateProcess.cpp), as in the program, with a silence limit of two seconds.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <chrono>

#include "StallingProxy.h"
#include "StandInServer.h"
#include "records/DrawDatabase.h"
#include "support/QtPrinters.h"
#include "support/TempProgramFolder.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kSilenceLimit = 2000ms;
constexpr qint64 kLocalIssue = 1999001;
constexpr int kRemoteRows = 2000;  // an answer of some 60 KB

// Of the draw query, as the client sends it.
const QByteArray kQueryText = "FROM lishi WHERE typeid";

class StalledServerTest : public ::testing::Test {
protected:
    // The server holds kRemoteRows draws of the lottery, the local database one other.
    void prepare(int lottery) {
        typeId = lottery;
        server = &StandInServer::get();
        server->exec(QStringLiteral("INSERT INTO lishi SELECT ?, 2000000 + g, '123456', '7' "
                                    "FROM generate_series(1, %1) AS g")
                         .arg(kRemoteRows),
                     {typeId});
        folder.addDraw(typeId, kLocalIssue, "1111111");
        QFile settings(folder.folder().settingsPath());
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        const DrawServerSettings& s = server->settings;
        settings.write(QStringLiteral("[DrawServer]\nserverName=\"%1\"\ndbname=\"%2\"\ndbusername=\"%3\"\n"
                                      "dbPwd=\"%4\"\n")
                           .arg(s.serverName, s.dbname, s.dbusername, s.dbPwd)
                           .toUtf8());
        settings.close();
        ASSERT_TRUE(settings.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    }

    struct Outcome {
        bool finished = false;
        int exitCode = -1;
        QString output, errors;  // what it reported, and what Qt or the driver wrote
        Clock::time_point end;
    };

    // Runs the update through the proxy; a run still going after 30 s is killed.
    Outcome update(const StallingProxy& proxy) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PGPORT"), QString::number(proxy.port()));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(TAVREX_ONLINE_UPDATE_PROCESS),
                      {folder.path(), QString::number(typeId), QString::number(kSilenceLimit.count())});
        Outcome outcome;
        outcome.finished = process.waitForFinished(30000);
        outcome.end = Clock::now();
        if (!outcome.finished) {
            process.kill();
            process.waitForFinished();
        }
        outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        outcome.output = QString::fromUtf8(process.readAllStandardOutput());
        outcome.errors = QString::fromUtf8(process.readAllStandardError());
        return outcome;
    }

    std::vector<qint64> localIssues() const {
        return DrawDatabase(folder.databasePath()).ListIssues(typeId, DrawDatabase::Order::Descending);
    }
    // The database file as the update must leave it: in the rollback journal, nothing beside it.
    void expectFileInItsJournal() const {
        EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("mstdgkcj.dll*")}, QDir::Files),
                  QStringList{"mstdgkcj.dll"});
        EXPECT_EQ(folder.count("SELECT count(*) FROM pragma_journal_mode WHERE journal_mode = 'delete'"), 1);
    }

    int typeId = 0;
    const StandInServer* server = nullptr;
    TempProgramFolder folder;
};

}  // namespace

// Silent before its answer or after part of it: the update ends with its failure within the limit, the
// local rows as they were.
TEST_F(StalledServerTest, ServerSilentInItsAnswerEndsTheUpdateAfterTheLimit) {
    prepare(6001);
    for (const int bytesBeforeSilence : {0, 4096}) {
        SCOPED_TRACE(bytesBeforeSilence);
        const StallingProxy proxy(server->port.toUShort(), kQueryText,
                                  {.bytesBeforeSilence = bytesBeforeSilence});
        ASSERT_NE(proxy.port(), 0);
        const Outcome outcome = update(proxy);
        ASSERT_TRUE(outcome.finished) << "the update still ran 30 s after it started";
        EXPECT_EQ(outcome.exitCode, 1);  // ended by itself, not by a signal
        EXPECT_EQ(outcome.output, "failed\n");
        ASSERT_TRUE(proxy.silentSince().has_value());
        const auto silence = outcome.end - *proxy.silentSince();
        EXPECT_GE(silence, kSilenceLimit);
        EXPECT_LT(silence, kSilenceLimit + 5s);
        EXPECT_EQ(localIssues(), std::vector<qint64>{kLocalIssue});
        expectFileInItsJournal();
    }
}

// The limit is on silence, not on the length of the answer: one that takes several times the limit to
// arrive, piece by piece, is stored whole.
TEST_F(StalledServerTest, SlowButSteadyAnswerIsStoredWhole) {
    prepare(6002);
    const StallingProxy proxy(server->port.toUShort(), kQueryText, {.pieceBytes = 2048, .pause = 150ms});
    ASSERT_NE(proxy.port(), 0);
    const auto start = Clock::now();
    const Outcome outcome = update(proxy);
    ASSERT_TRUE(outcome.finished);
    EXPECT_GT(outcome.end - start, 2 * kSilenceLimit);
    EXPECT_EQ(outcome.output, QStringLiteral("fetched %1\nupdated\n").arg(kRemoteRows))
        << outcome.errors.toStdString();
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(localIssues().size(), static_cast<std::size_t>(kRemoteRows) + 1);
    expectFileInItsJournal();
}
