#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <cctype>
#include <chrono>
#include <string>
#include <thread>

#include "TdsLoginListener.h"
#include "records/OnlineUpdate.h"
#include "support/ProcessLimitChild.h"
#include "support/QtPrinters.h"
#include "support/TempProgramFolder.h"

namespace {

struct ConnectionStringCase {
    const char* name;
    DrawServerSettings settings;
    QString expected;
};

void PrintTo(const ConnectionStringCase& c, std::ostream* os) {
    *os << c.name;
}

std::string nameOf(const ::testing::TestParamInfo<ConnectionStringCase>& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

class ConnectionStringTest : public ::testing::TestWithParam<ConnectionStringCase> {};

// The listener has the login once the client's attempt has ended, or a moment after.
std::optional<TdsLoginListener::Login> loginOf(const TdsLoginListener& listener) {
    for (int i = 0; i < 100 && !listener.login(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return listener.login();
}

// A client that connected has been accepted by then: the listener polls every 50 ms.
int connectionsTo(const TdsLoginListener& listener) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return listener.connections();
}

QString hostAndPort(const TdsLoginListener& listener) {
    return QStringLiteral("%1,%2").arg(listener.address()).arg(listener.port());
}

}  // namespace

TEST_P(ConnectionStringTest, NoValueCanAddAKeyword) {
    EXPECT_EQ(drawServerConnectionString(GetParam().settings), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ConnectionStringTest,
    ::testing::Values(
        ConnectionStringCase{
            "plain",
            {"db.example.com,1433", "lotdb", "lot", "secret"},
            "driver={SQL SERVER};server=db.example.com,1433;database=lotdb;uid=lot;pwd={secret};"
            "TDS_Version=7.4;"},
        ConnectionStringCase{
            "braced values",
            {"h;database=master", "lot;db", "a{b", "p{w;uid=sa"},
            "driver={SQL SERVER};server={h;database=master,1433};database={lot;db};uid={a{b};"
            "pwd={p{w;uid=sa};TDS_Version=7.4;"},
        ConnectionStringCase{"blanks and a brace",
                             {" host ,1433", "{db", "lot ", ""},
                             "driver={SQL SERVER};server={ host ,1433};database={{db};uid={lot };pwd={};"
                             "TDS_Version=7.4;"},
        ConnectionStringCase{"empty settings",
                             {"", "", "", "+ %41"},
                             "driver={SQL SERVER};server=;database=;uid=;pwd={+ %41};TDS_Version=7.4;"},
        // Without a port FreeTDS connects nowhere: SQL Server's default port is added, except to a named
        // instance, whose port FreeTDS asks the server's browser for.
        ConnectionStringCase{"host without a port",
                             {"db.example.com", "lotdb", "lot", "secret"},
                             "driver={SQL SERVER};server=db.example.com,1433;database=lotdb;uid=lot;"
                             "pwd={secret};TDS_Version=7.4;"},
        ConnectionStringCase{"named instance",
                             {"192.0.2.10\\SQLEXPRESS", "lotdb", "lot", "secret"},
                             "driver={SQL SERVER};server=192.0.2.10\\SQLEXPRESS;database=lotdb;uid=lot;"
                             "pwd={secret};TDS_Version=7.4;"}),
    nameOf);

// FreeTDS ends a braced value at its first "}" and a value at a NUL: no such setting gives a string.
TEST(ConnectionString, SettingThatCouldEndItsValueEarlyGivesNone) {
    const DrawServerSettings good{"db.example.com,1433", "lotdb", "lot", "secret"};
    for (const QString& bad : {QStringLiteral("x}"), QStringLiteral("x};Port=1;a={"), QStringLiteral("}"),
                               QStringLiteral("{x}"), QStringLiteral("a") + QChar(0) + QStringLiteral("b")}) {
        for (QString DrawServerSettings::*field :
             {&DrawServerSettings::serverName, &DrawServerSettings::dbname, &DrawServerSettings::dbusername,
              &DrawServerSettings::dbPwd}) {
            DrawServerSettings settings = good;
            settings.*field = bad;
            EXPECT_EQ(drawServerConnectionString(settings), std::nullopt) << bad.toStdString();
        }
    }
    EXPECT_NE(drawServerConnectionString(good), std::nullopt);
}

// FreeTDS, registered as "SQL SERVER" by scripts/install-deps, must send exactly what was configured.
TEST(FreeTdsLogin, SendsTheConfiguredLoginOverTds74) {
    struct Case {
        QString database, login, password;
    };
    for (const Case& c : {Case{"lotdb", "lot", "secret"}, Case{"lot;db", "draw;user", "p;w{x =+%41"},
                          Case{"彩票", "用户", "密码;1"}}) {
        SCOPED_TRACE(c.password.toStdString());
        TdsLoginListener listener;
        ASSERT_NE(listener.port(), 0);
        EXPECT_FALSE(CheckConnect(hostAndPort(listener), c.database, c.login, c.password));
        const auto login = loginOf(listener);
        ASSERT_TRUE(login.has_value()) << "no LOGIN7 packet arrived";
        EXPECT_EQ(login->tdsVersion, 0x74000004u);
        // FreeTDS cuts "host,port" at the comma by writing a NUL there, and sends the buffer whole.
        EXPECT_EQ(login->serverName.split(QChar(0)),
                  (QStringList{"127.0.0.1", QString::number(listener.port())}));
        EXPECT_EQ(login->database, c.database);
        EXPECT_EQ(login->userName, c.login);
        EXPECT_EQ(login->password, c.password);
    }
}

// A server written without a port is SQL Server's default, 1433.
TEST(FreeTdsLogin, ServerWithoutAPortIsReachedOnPort1433) {
    TdsLoginListener listener(TdsLoginListener::Mode::DecodeLogin, TdsLoginListener::Place::DefaultPort);
    ASSERT_EQ(listener.port(), 1433);
    EXPECT_FALSE(CheckConnect(listener.address(), "lotdb", "lot", "secret"));
    const auto login = loginOf(listener);
    ASSERT_TRUE(login.has_value()) << "no LOGIN7 packet arrived on " << listener.address().toStdString();
    EXPECT_EQ(login->tdsVersion, 0x74000004u);
    EXPECT_EQ(login->serverName.split(QChar(0)).front(), listener.address());
    EXPECT_EQ(login->userName, "lot");
    EXPECT_EQ(login->password, "secret");
}

// A "}" in any setting would let FreeTDS read the rest of the value as keywords: the password
// "x};Port=N;a={" would log in on port N. Nothing connects, neither the trial nor the update.
TEST(FreeTdsLogin, SettingHoldingABraceConnectsNowhere) {
    TdsLoginListener configured;
    TdsLoginListener elsewhere;
    ASSERT_NE(configured.port(), 0);
    ASSERT_NE(elsewhere.port(), 0);
    const QString keyword = QStringLiteral("x};Port=%1;a={").arg(elsewhere.port());
    const DrawServerSettings good{hostAndPort(configured), "lotdb", "lot", "secret"};
    TempProgramFolder folder;
    folder.addDraw(229, 2020001, "1111111");
    for (QString DrawServerSettings::*field : {&DrawServerSettings::serverName, &DrawServerSettings::dbname,
                                               &DrawServerSettings::dbusername, &DrawServerSettings::dbPwd}) {
        DrawServerSettings settings = good;
        settings.*field += keyword;
        SCOPED_TRACE((settings.*field).toStdString());
        EXPECT_FALSE(CheckConnect(settings.serverName, settings.dbname, settings.dbusername, settings.dbPwd));
        EXPECT_FALSE(OnlineUpdate(folder.databasePath()).run(229, settings));
    }
    EXPECT_EQ(connectionsTo(configured), 0);
    EXPECT_EQ(connectionsTo(elsewhere), 0);
    EXPECT_EQ(folder.count("SELECT count(*) FROM lishi"), 1);
}

// Without a login timeout this would never return; a short one keeps the test short.
TEST(FreeTdsLogin, ServerThatNeverAnswersEndsInAFailure) {
    TdsLoginListener listener(TdsLoginListener::Mode::Silent);
    ASSERT_NE(listener.port(), 0);
    EXPECT_FALSE(CheckConnect(hostAndPort(listener), "lotdb", "lot", "secret", 1));
}

namespace {

constexpr auto kSilenceLimit = std::chrono::milliseconds(2000);

// Runs the update against the listener in a process of its own, as the program runs it (the listener's
// sockets are this process's), and checks that it ended by itself with its failure, the local database as
// it was, once fewer than 1024 bytes had come in over the limit: the listener's whole answer is smaller, so
// that is the limit after its first byte to the client it stalls on, and soon after the limit from the
// stall. With an other connection (busy or quiet) the update's process holds one of its own meanwhile,
// which must be open still at the end.
void expectTheUpdateToEndAfterTheListenersSilence(const TdsLoginListener& listener,
                                                  const QString& otherConnection = QString()) {
    TempProgramFolder folder;
    folder.addDraw(229, 2020001, "1111111");
    QFile settings(folder.folder().settingsPath());
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(QStringLiteral("[DrawServer]\nserverName=%1\ndbname=lotdb\ndbusername=lot\ndbPwd=secret\n")
                       .arg(hostAndPort(listener))
                       .toUtf8());
    settings.close();
    ASSERT_TRUE(settings.setPermissions(QFile::ReadOwner | QFile::WriteOwner));

    QProcess update;
    QStringList arguments{folder.path(), QStringLiteral("229"), QString::number(kSilenceLimit.count())};
    if (!otherConnection.isEmpty()) arguments << otherConnection;
    update.start(QStringLiteral(TAVREX_ONLINE_UPDATE_PROCESS), arguments);
    const bool finished = update.waitForFinished(15000);
    const auto end = std::chrono::steady_clock::now();
    if (!finished) {
        update.kill();
        update.waitForFinished();
    }
    ASSERT_TRUE(finished) << "the update still ran 15 s after it started";
    EXPECT_EQ(update.exitStatus(), QProcess::NormalExit);  // no signal ended it
    EXPECT_EQ(update.exitCode(), 1);
    EXPECT_EQ(QString::fromUtf8(update.readAllStandardOutput()),
              otherConnection.isEmpty() ? "failed\n" : "failed\nother connection open\n");
    ASSERT_TRUE(listener.silentSince().has_value()) << "the update ended before the listener fell silent";
    EXPECT_GE(end - *listener.answeredSince(), kSilenceLimit);
    EXPECT_LT(end - *listener.silentSince(), kSilenceLimit + std::chrono::seconds(5));
    EXPECT_EQ(folder.count("SELECT count(*) FROM lishi"), 1);
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("mstdgkcj.dll*")}, QDir::Files),
              QStringList{"mstdgkcj.dll"});
}

}  // namespace

// A server that accepts the login and then stops sending in the middle of an answer: of the question Qt
// asks as it opens the trial connection, or of the draw query. The update ends with its failure once the
// server has sent fewer than 1024 bytes over the limit, here two seconds.
TEST(FreeTdsLogin, ServerSilentAfterTheLoginEndsTheUpdateAfterTheLimit) {
    for (const char* stallAt : {"sp_datatype_info", "FROM lishi"}) {
        SCOPED_TRACE(stallAt);
        const TdsLoginListener listener(TdsLoginListener::Mode::StallInTheAnswer,
                                        TdsLoginListener::Place::FreePort, QString::fromLatin1(stallAt));
        ASSERT_NE(listener.port(), 0);
        expectTheUpdateToEndAfterTheListenersSilence(listener);
        if (HasFatalFailure()) return;
    }
}

// Another part of the program talking elsewhere during the update (to 127.0.0.2), busily or not at all,
// neither keeps the update of a silent server going nor is cut with it.
TEST(FreeTdsLogin, OtherConnectionOfTheProgramNeitherKeepsASilentUpdateGoingNorIsCut) {
    for (const char* other : {"busy", "quiet"}) {
        SCOPED_TRACE(other);
        const TdsLoginListener listener(TdsLoginListener::Mode::StallInTheAnswer,
                                        TdsLoginListener::Place::FreePort, QStringLiteral("FROM lishi"));
        ASSERT_NE(listener.port(), 0);
        expectTheUpdateToEndAfterTheListenersSilence(listener, QString::fromLatin1(other));
    }
}

// Until a server's first byte the login timeout is the limit, not the silence limit: a server that takes
// longer than that to start a session is waited for, and the update goes on to the draw query.
TEST(FreeTdsLogin, ServerSlowToAnswerItsFirstLoginPacketIsWaitedFor) {
    const TdsLoginListener listener(TdsLoginListener::Mode::StallInTheAnswer,
                                    TdsLoginListener::Place::FreePort, QStringLiteral("FROM lishi"),
                                    kSilenceLimit + std::chrono::milliseconds(500));
    ASSERT_NE(listener.port(), 0);
    expectTheUpdateToEndAfterTheListenersSilence(listener);
}

// The watch on a silent server is a thread of its own. Under a limit on the user's processes that leaves
// no thread to start, the update goes on without the watch, as it went before there was one: it logs in
// and ends with its failure when the server hangs up, rather than ending the program.
TEST(FreeTdsLogin, UpdateWhoseSilenceWatchCannotStartStillLogsIn) {
    const ProcessLimitChild child(QStringLiteral(TAVREX_ONLINE_UPDATE_PROCESS));
    if (!child.cannotRun().isEmpty()) GTEST_SKIP() << child.cannotRun().toStdString();
    const TdsLoginListener listener;
    ASSERT_NE(listener.port(), 0);
    QFile settings(QDir(child.folder()).filePath(QStringLiteral("tavrex.ini")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(QStringLiteral("[DrawServer]\nserverName=%1\ndbname=lotdb\ndbusername=lot\n")
                       .arg(hostAndPort(listener))
                       .toUtf8());
    settings.close();

    const ProcessLimitChild::Outcome outcome =
        child.run(1, {child.folder(), QStringLiteral("229"), QString::number(kSilenceLimit.count())});
    EXPECT_EQ(outcome.exitCode, 1) << outcome.output.toStdString();
    EXPECT_EQ(outcome.output, QStringLiteral("failed\n"));
    const auto login = listener.login();
    ASSERT_TRUE(login.has_value()) << "the update did not log in";
    EXPECT_EQ(login->userName, QStringLiteral("lot"));
}
