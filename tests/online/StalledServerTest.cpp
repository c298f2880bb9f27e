// The online update against a draw server that stops sending in the middle of its answer, or sends it
// slowly, through a proxy in front of the stand-in server. The update runs in a process of its own
// (tests/records/child/OnlineUpdateProcess.cpp), as in the program, with a limit of two seconds in place of
// 60: the product's floor of 1024 bytes in the limit stays, so the rates below are scaled in time only.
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
constexpr int kFloorBytes = 1024;

// Of the draw query, as the client sends it.
const QByteArray kQueryText = "FROM lishi WHERE typeid";

class StalledServerTest : public ::testing::Test {
protected:
    // The server holds remoteRows draws of the lottery, the local database one other.
    void prepare(int lottery, int remoteRows = kRemoteRows) {
        typeId = lottery;
        server = &StandInServer::get();
        server->exec(QStringLiteral("INSERT INTO lishi SELECT ?, 2000000 + g, '123456', '7' "
                                    "FROM generate_series(1, %1) AS g")
                         .arg(remoteRows),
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

// Silent before its answer or after part of it, or trickling with no silence as long as the limit (one
// byte every 50 s at the limit of 60 s, or 100 bytes every 8 s: 750 bytes in the limit): the update ends
// with its failure once fewer than 1024 bytes have come in over the limit, the local rows as they were.
// That is no sooner than the limit after the server's first byte on the connection, or after the last 4 KB
// it sent, and a few seconds at most after the limit from the stall or the start of the trickle.
TEST_F(StalledServerTest, ServerSilentOrTricklingInItsAnswerEndsTheUpdateAfterTheLimit) {
    prepare(6001);
    const struct {
        const char* name;
        StallingProxy::Behaviour behaviour;
    } cases[] = {
        {"silent before its answer", {.bytesBeforeSilence = 0}},
        {"silent after 4 KB of it", {.bytesBeforeSilence = 4096}},
        {"a byte every 50 s", {.pieceBytes = 1, .pause = kSilenceLimit * 50 / 60}},
        {"100 bytes every 8 s", {.pieceBytes = 100, .pause = kSilenceLimit * 8 / 60}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const StallingProxy proxy(server->port.toUShort(), kQueryText, c.behaviour);
        ASSERT_NE(proxy.port(), 0);
        const Outcome outcome = update(proxy);
        if (!outcome.finished) {
            ADD_FAILURE() << "the update still ran 30 s after it started";
            continue;
        }
        EXPECT_EQ(outcome.exitCode, 1);  // ended by itself, not by a signal
        EXPECT_EQ(outcome.output, "failed\n");
        ASSERT_TRUE(proxy.triggeredAt().has_value());
        ASSERT_TRUE(proxy.answeredSince().has_value());
        const bool floorBeforeSilence = c.behaviour.bytesBeforeSilence.value_or(0) >= kFloorBytes;
        EXPECT_GE(outcome.end - (floorBeforeSilence ? *proxy.silentSince() : *proxy.answeredSince()),
                  kSilenceLimit);
        EXPECT_LT(outcome.end - proxy.silentSince().value_or(*proxy.triggeredAt()), kSilenceLimit + 5s);
        EXPECT_EQ(localIssues(), std::vector<qint64>{kLocalIssue});
        expectFileInItsJournal();
    }
}

// The limit is on the rate, not on the length of the answer: one that takes several times the limit to
// arrive, 256 bytes every 8 s at the limit of 60 s (some 1.9 KB in the limit, near twice the floor), is
// stored whole.
TEST_F(StalledServerTest, SlowButSteadyAnswerIsStoredWhole) {
    constexpr int kRows = 100;  // an answer of some 4.5 KB
    prepare(6002, kRows);
    const StallingProxy proxy(server->port.toUShort(), kQueryText,
                              {.pieceBytes = 256, .pause = kSilenceLimit * 8 / 60});
    ASSERT_NE(proxy.port(), 0);
    const auto start = Clock::now();
    const Outcome outcome = update(proxy);
    ASSERT_TRUE(outcome.finished);
    EXPECT_GT(outcome.end - start, 2 * kSilenceLimit);
    EXPECT_EQ(outcome.output, QStringLiteral("fetched %1\nupdated\n").arg(kRows))
        << outcome.errors.toStdString();
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(localIssues().size(), static_cast<std::size_t>(kRows) + 1);
    expectFileInItsJournal();
}
