#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QStringList>
#include <chrono>
#include <thread>

#include "TdsLoginListener.h"
#include "records/OnlineUpdate.h"

namespace {

struct ConnectionStringCase {
    DrawServerSettings settings;
    QString expected;
};

class ConnectionStringTest : public ::testing::TestWithParam<ConnectionStringCase> {};

// The listener has the login once the client's attempt has ended, or a moment after.
std::optional<TdsLoginListener::Login> loginOf(const TdsLoginListener& listener) {
    for (int i = 0; i < 100 && !listener.login(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return listener.login();
}

}  // namespace

TEST_P(ConnectionStringTest, NoValueCanAddAKeyword) {
    EXPECT_EQ(drawServerConnectionString(GetParam().settings), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ConnectionStringTest,
    ::testing::Values(
        ConnectionStringCase{
            {"db.example.com,1433", "lotdb", "lot", "secret"},
            "driver={SQL SERVER};server=db.example.com,1433;database=lotdb;uid=lot;pwd={secret};"
            "TDS_Version=7.4;"},
        ConnectionStringCase{{"h;database=master", "lot;db", "a}b", "p}w;uid=sa"},
                             "driver={SQL SERVER};server={h;database=master};database={lot;db};uid={a}}b};"
                             "pwd={p}}w;uid=sa};TDS_Version=7.4;"},
        ConnectionStringCase{{" host ,1433", "{db}", "lot ", ""},
                             "driver={SQL SERVER};server={ host ,1433};database={{db}}};uid={lot };pwd={};"
                             "TDS_Version=7.4;"},
        ConnectionStringCase{{"", "", "", "+ %41"},
                             "driver={SQL SERVER};server=;database=;uid=;pwd={+ %41};TDS_Version=7.4;"}));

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
        const QString server = QStringLiteral("127.0.0.1,%1").arg(listener.port());
        EXPECT_FALSE(CheckConnect(server, c.database, c.login, c.password));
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

// Without a login timeout this would never return.
TEST(FreeTdsLogin, ServerThatNeverAnswersEndsInAFailure) {
    TdsLoginListener listener(TdsLoginListener::Mode::Silent);
    ASSERT_NE(listener.port(), 0);
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(CheckConnect(QStringLiteral("127.0.0.1,%1").arg(listener.port()), "lotdb", "lot", "secret"));
    EXPECT_LT(timer.elapsed(), 60000);
}
