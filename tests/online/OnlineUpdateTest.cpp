#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <limits>
#include <memory>
#include <optional>

#include "StandInServer.h"
#include "gui/frmInput.h"
#include "platform/Dialogs.h"
#include "records/DrawDatabase.h"
#include "records/OnlineUpdate.h"
#include "records/TdsLoginListener.h"
#include "support/FixedClock.h"
#include "support/LateWriterPipe.h"
#include "support/QtPrinters.h"
#include "support/SecondUser.h"
#include "support/TempProgramFolder.h"

namespace {

// A null QVariant of string type, passed where a server row needs a NULL k_s_hao rather than an
// empty one.
const QVariant kNull{QMetaType::fromType<QString>()};

// Records each message with the state of the window at that moment.
class WatchingDialogs final : public Dialogs {
public:
    // One message as shown: its title and text, the caption Command4 had at that moment, and
    // whether an override cursor was active.
    struct Shown {
        QString title, text, caption;
        bool hourglass;
    };
    // The caption is recorded as empty until open sets window. The override cursor is read at call
    // time, so each record shows whether the run still had it set.
    void inform(QWidget*, const QString& text, const QString& title) override {
        shown.push_back({title, text, window ? window->Command4->text() : QString(),
                         QApplication::overrideCursor() != nullptr});
    }
    // Every confirmation is declined and saveAs gives no path, so any question the update asked
    // would get the negative answer.
    bool confirmOkCancel(QWidget*, const QString&, const QString&) override { return false; }
    bool confirmYesNo(QWidget*, const QString&, const QString&) override { return false; }
    std::optional<QString> saveAs(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
    QStringList texts() const {
        QStringList list;
        for (const Shown& s : shown) list << s.text;
        return list;
    }
    // Points at the window opened last and does not own it; the test's unique_ptr owns the window.
    frmInput* window = nullptr;
    std::vector<Shown> shown;
};

class OnlineUpdateTest : public ::testing::Test {
protected:
    // Every test reaches the same server through get(), and no two tests add draws under the same
    // type id, so one test's server rows never reach another test's lottery.
    void SetUp() override { server = &StandInServer::get(); }

    // The settings file of the program folder, readable by its owner only unless said otherwise. Quotes
    // keep every value as it is.
    void writeSettings(const DrawServerSettings& s,
                       QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner) {
        const auto quoted = [](const QString& v) { return QLatin1Char('"') + v + QLatin1Char('"'); };
        QFile file(folder->folder().settingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QStringLiteral("[DrawServer]\nserverName=%1\ndbname=%2\ndbusername=%3\ndbPwd=%4\n")
                       .arg(quoted(s.serverName), quoted(s.dbname), quoted(s.dbusername), quoted(s.dbPwd))
                       .toUtf8());
        file.close();
        // The permissions are set after the file is closed: the content is written under the
        // default mode, and only then is the mode narrowed or widened to the one the case asks
        // for.
        ASSERT_TRUE(file.setPermissions(permissions));
    }

    // The type id is handed over as a getter that returns the fixed value. The same dialogs and
    // fixed clock serve every window, and dialogs.window points at the new window before it shows.
    std::unique_ptr<frmInput> open(int typeId) {
        auto w = std::make_unique<frmInput>(
            folder->folder(), [typeId] { return typeId; }, dialogs, clock);
        dialogs.window = w.get();
        w->show();
        return w;
    }
    // Every check follows the click directly, so the tests expect the whole run, including its
    // final message, to finish inside the click.
    void update(frmInput& w) { QTest::mouseClick(w.Command4, Qt::LeftButton); }

    // Reads one column of the top-level rows in display order. Column 0 holds the issue; column 1
    // holds the drawn number, with each character followed by two blanks.
    static QStringList column(const frmInput& w, int column) {
        QStringList texts;
        for (int i = 0; i < w.ListView1->topLevelItemCount(); ++i)
            texts << w.ListView1->topLevelItem(i)->text(column);
        return texts;
    }
    // Every local row as "typeid k_no k_haoma k_date", in order.
    QStringList localRows() const {
        QStringList rows;
        const int n = folder->count(QStringLiteral("SELECT count(*) FROM lishi"));
        for (int i = 0; i < n; ++i) {
            const int typeId = folder->count(
                QStringLiteral("SELECT typeid FROM lishi ORDER BY typeid, k_no LIMIT 1 OFFSET ?"), {i});
            const int issue = folder->count(
                QStringLiteral("SELECT k_no FROM lishi ORDER BY typeid, k_no LIMIT 1 OFFSET ?"), {i});
            rows << QStringLiteral("%1 %2").arg(typeId).arg(issue);
        }
        return rows;
    }
    // The message came while the caption still said the run was on, under the normal pointer; now the
    // window looks as before the run.
    void expectRestored(const frmInput& w) {
        for (const WatchingDialogs::Shown& s : dialogs.shown) {
            EXPECT_EQ(s.title, "Tavrex(排列7)");
            EXPECT_EQ(s.caption, "升级中...");
            EXPECT_FALSE(s.hourglass);
        }
        EXPECT_EQ(w.Command4->text(), "在线升级");
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }

    const StandInServer* server = nullptr;
    // Tests that loop over cases replace this with a fresh folder, so each case starts from its
    // own database and settings file.
    std::unique_ptr<TempProgramFolder> folder = std::make_unique<TempProgramFolder>();
    WatchingDialogs dialogs;
    FixedClock clock{QDateTime(QDate(2020, 3, 5), QTime(8, 30, 0))};
};

// The single failure message that every failing path below expects, whether the connection, the
// settings, the local database or a remote row failed.
const QString kFailure = QStringLiteral("连接超时，请检查网络连通是否畅顺！");

}  // namespace

TEST_F(OnlineUpdateTest, MergesTheServersDrawsIntoTheLocalOnes) {
    // Server rows for 91 are added out of issue order, with a NULL, a 7 and an empty k_s_hao.
    // Issue 2020002 also exists locally, with another number and its own dates.
    server->addDraw(91, 2020001, "555555", kNull);
    server->addDraw(91, 2020003, "123456", "7");
    server->addDraw(91, 2020002, "765432", "");
    server->addDraw(96, 2020004, "4444444", "");  // another lottery
    folder->exec(
        "INSERT INTO lishi (typeid, k_no, k_haoma, k_date, k_input_date, k_t_num, id) "
        "VALUES (91, 2020002, '0000000', '2019-01-01 10:00:00', '2019-01-01 10:00:00', 0, 1)");
    folder->addDraw(91, 2019100, "9999999");  // the server lacks it
    // This type 96 row shares issue 2020003 with a server row of type 91 and must stay as it is,
    // since only the opened type id is merged.
    folder->addDraw(96, 2020003, "8888888");
    writeSettings(server->settings);

    auto w = open(91);
    update(*w);

    EXPECT_EQ(dialogs.texts(), QStringList{"数据升级成功！"});
    // Newest first, mixing merged issues with 2019100, which only the local database has.
    EXPECT_EQ(column(*w, 0), (QStringList{"2020003", "2020002", "2020001", "2019100"}));
    // Column 1 joins k_haoma and k_s_hao. The NULL of 2020001 and the empty string of 2020002 both
    // leave the seventh place blank.
    EXPECT_EQ(column(*w, 1), (QStringList{"1  2  3  4  5  6  7  ", "7  6  5  4  3  2    ",
                                          "5  5  5  5  5  5    ", "9  9  9  9  9  9  9  "}));
    // The existing local row takes the server's number but keeps its k_date and k_t_num.
    EXPECT_EQ(folder->count(
                  "SELECT count(*) FROM lishi WHERE typeid = 91 AND k_no = 2020002 AND k_haoma = '765432' "
                  "AND k_date = '2019-01-01 10:00:00' AND k_t_num = 0"),
              1);
    // Both newly inserted rows get id 1, NULL dates and a NULL k_t_num.
    EXPECT_EQ(folder->count(
                  "SELECT count(*) FROM lishi WHERE typeid = 91 AND k_no IN (2020001, 2020003) AND id = 1 "
                  "AND k_date IS NULL AND k_input_date IS NULL AND k_t_num IS NULL"),
              2);
    EXPECT_EQ(localRows(),
              (QStringList{"91 2019100", "91 2020001", "91 2020002", "91 2020003", "96 2020003"}));
    EXPECT_EQ(folder->count("SELECT count(*) FROM lishi WHERE typeid = 96 AND k_haoma = '8888888'"), 1);
    // After a success the progress bar is hidden; the failing runs that check it leave it shown.
    EXPECT_TRUE(w->ProgressBar1->isHidden());
    // The maximum counts the three server draws of type 91; the type 96 draw is not part of the
    // run.
    EXPECT_EQ(w->ProgressBar1->maximum(), 3);
    EXPECT_EQ(w->ProgressBar1->value(), 3);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    expectRestored(*w);
}

TEST_F(OnlineUpdateTest, ServerWithoutTheLotterysDrawsStoresNothing) {
    folder->addDraw(243, 2020001, "1111111");
    writeSettings(server->settings);
    auto w = open(243);
    update(*w);
    // A server with no draws for type 243 still counts as a success, and the local row stays.
    EXPECT_EQ(dialogs.texts(), QStringList{"数据升级成功！"});
    EXPECT_EQ(localRows(), QStringList{"243 2020001"});
    expectRestored(*w);
}

// Each way of not getting in ends with the failure message alone, and no local row changes.
TEST_F(OnlineUpdateTest, NoConnectionChangesNothing) {
    server->addDraw(107, 2020001, "2222222", "");
    server->addDraw(107, 2020002, "3333333", "");
    // The password gets one extra character, so the login fails while host, database and user are
    // right.
    DrawServerSettings wrongPassword = server->settings;
    wrongPassword.dbPwd += QLatin1Char('x');
    // Each case varies one thing: the settings written, the file's mode, or the port given to the
    // driver through PGPORT.
    const struct {
        const char* name;
        DrawServerSettings settings;
        QFile::Permissions permissions;
        QString port;
    } cases[] = {
        {"wrong password", wrongPassword, QFile::ReadOwner | QFile::WriteOwner, server->port},
        {"unreachable port", server->settings, QFile::ReadOwner | QFile::WriteOwner, closedPort()},
        {"password in a file others can read", server->settings,
         QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther, server->port},
        {"no server set", DrawServerSettings{}, QFile::ReadOwner | QFile::WriteOwner, server->port},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh folder holding one local draw, so the row counts below show that
        // nothing was added or replaced.
        folder = std::make_unique<TempProgramFolder>();
        folder->addDraw(107, 2020001, "1111111");
        dialogs.shown.clear();
        writeSettings(c.settings, c.permissions);
        qputenv("PGPORT", c.port.toLatin1());
        auto w = open(107);
        update(*w);
        // The port is put back before any check, so a failed check cannot leave the next case
        // aimed at a closed port.
        qputenv("PGPORT", server->port.toLatin1());
        EXPECT_EQ(dialogs.texts(), QStringList{kFailure});
        EXPECT_EQ(folder->count("SELECT count(*) FROM lishi"), 1);
        EXPECT_EQ(folder->count("SELECT count(*) FROM lishi WHERE k_haoma = '1111111'"), 1);
        EXPECT_EQ(column(*w, 0), QStringList{"2020001"});
        EXPECT_FALSE(w->ProgressBar1->isHidden());
        expectRestored(*w);
    }
}

// Settings that another user may change, or replace through the folder, are not used at all: the update
// ends with the failure message without connecting anywhere, not even to the server that they name.
TEST_F(OnlineUpdateTest, SettingsOthersMayChangeEndTheUpdateWithoutConnecting) {
    constexpr int kTypeId = 110;
    // A listener that counts logins. theirServer names the local host and PGPORT points at this
    // listener's port, so any connection made from refused settings would reach it.
    TdsLoginListener theirs;
    ASSERT_NE(theirs.port(), 0);
    DrawServerSettings ourServer = server->settings;
    // ourServer is written only in the WrittenByThem case, where the other user's edit then swaps
    // its host for theirServer's.
    ourServer.serverName = QStringLiteral("192.0.2.10");
    DrawServerSettings theirServer = server->settings;
    theirServer.serverName = QStringLiteral("127.0.0.1");  // psqlODBC takes the port from PGPORT
    // How the settings file comes to be: written by the user, replaced by a pipe, handed to the
    // second user, or rewritten by the second user.
    enum class Made { ByTheUser, AsPipe, GivenToThem, WrittenByThem };
    // File and folder modes are octal. 0620 lets the group write the file and 0602 lets others
    // write it. A folder of 0777 or 0770 lets others or the group replace the file, and 0711 lets
    // the second user reach the file without listing the folder.
    const struct {
        const char* name;
        mode_t file, folder;
        Made made;
    } cases[] = {
        {"group may write", 0620, 0700, Made::ByTheUser},
        {"others may write", 0602, 0700, Made::ByTheUser},
        {"folder others may write", 0600, 0777, Made::ByTheUser},
        {"folder its group may write", 0600, 0770, Made::ByTheUser},
        {"pipe", 0600, 0700, Made::AsPipe},
        {"file of another user", 0600, 0700, Made::GivenToThem},
        {"written by another user", 0602, 0711, Made::WrittenByThem},
    };
    const bool secondUser = SecondUser::available();
    for (const auto& c : cases) {
        // Cases that need the second user are skipped when SecondUser::available reports none.
        if ((c.made == Made::GivenToThem || c.made == Made::WrittenByThem) && !secondUser) continue;
        SCOPED_TRACE(c.name);
        folder = std::make_unique<TempProgramFolder>();
        folder->addDraw(kTypeId, 2020001, "1111111");
        dialogs.shown.clear();
        const QString path = folder->folder().settingsPath();
        std::optional<LateWriterPipe> pipe;
        if (c.made == Made::AsPipe) {
            // A pipe takes the settings file's place. The check after the run expects readerWaited
            // to be false, so the update must refuse the pipe without waiting on it.
            pipe.emplace(path);
            ASSERT_TRUE(pipe->made());
        } else {
            writeSettings(c.made == Made::WrittenByThem ? ourServer : theirServer);
            // chmod after writeSettings gives the exact bits the case asks for, such as group or
            // other write.
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), c.file), 0);
        }
        EXPECT_TRUE(c.made != Made::GivenToThem || SecondUser::own(path));
        // The folder mode is set only after the file has been written and, where asked, handed
        // over, so each case reaches the run with the file already in its final state.
        ASSERT_EQ(::chmod(QFile::encodeName(folder->path()).constData(), c.folder), 0);
        if (c.made == Made::WrittenByThem) {
            QFile ours(path);
            ASSERT_TRUE(ours.open(QIODevice::ReadOnly));
            QByteArray text = ours.readAll();
            // The second user's write swaps ourServer's host for theirServer's, so only that write
            // aims the file at the listener.
            text.replace(ourServer.serverName.toUtf8(), theirServer.serverName.toUtf8());
            ASSERT_TRUE(SecondUser::write(path, text));
        }
        // Any connection attempt lands on the listener's port, whichever way the case's file was
        // made.
        qputenv("PGPORT", QByteArray::number(theirs.port()));
        auto w = open(kTypeId);
        update(*w);
        qputenv("PGPORT", server->port.toLatin1());
        EXPECT_EQ(dialogs.texts(), QStringList{kFailure});
        // Each attempt would wait for their listener to give up.
        ASSERT_EQ(theirs.connections(), 0);
        EXPECT_EQ(folder->count("SELECT count(*) FROM lishi WHERE k_haoma = '1111111'"), 1);
        EXPECT_FALSE(pipe && pipe->readerWaited());
        expectRestored(*w);
    }

    // With the sticky bit others may add files to the folder but not replace the user's: it is used.
    server->addDraw(kTypeId, 2020002, "2222222", "");
    folder = std::make_unique<TempProgramFolder>();
    dialogs.shown.clear();
    writeSettings(server->settings);
    ASSERT_EQ(::chmod(QFile::encodeName(folder->path()).constData(), 01777), 0);
    auto w = open(kTypeId);
    update(*w);
    EXPECT_EQ(dialogs.texts(), QStringList{"数据升级成功！"});
    EXPECT_EQ(column(*w, 0), QStringList{"2020002"});
}

// The update itself keeps to that, whoever runs it: called directly with the settings of a file its group
// may write, it fails and connects nowhere, not even to where the driver goes with empty settings.
TEST_F(OnlineUpdateTest, RunWithRefusedSettingsConnectsNowhere) {
    constexpr int kTypeId = 111;
    TdsLoginListener theirs;
    ASSERT_NE(theirs.port(), 0);
    folder->addDraw(kTypeId, 2020001, "1111111");
    // Group write on the file is enough for read to mark the settings refused, which the ASSERT
    // confirms before the run.
    writeSettings(server->settings, QFile::ReadOwner | QFile::WriteOwner | QFile::WriteGroup);
    const DrawServerSettings settings = DrawServerSettings::read(folder->folder().settingsPath());
    ASSERT_TRUE(settings.refused);

    qputenv("PGPORT", QByteArray::number(theirs.port()));  // psqlODBC's port, also with no server named
    // The run is called with no window, only the database path and the refused settings. It must
    // return false and leave the listener untouched.
    const bool updated = OnlineUpdate(folder->databasePath()).run(kTypeId, settings);
    qputenv("PGPORT", server->port.toLatin1());
    EXPECT_FALSE(updated);
    EXPECT_EQ(theirs.connections(), 0);
    EXPECT_EQ(folder->count("SELECT count(*) FROM lishi WHERE k_haoma = '1111111'"), 1);
}

TEST_F(OnlineUpdateTest, MissingLocalDatabaseFailsAfterTheServerAnswered) {
    server->addDraw(49, 2020001, "2222222", "");
    // The folder is made without its database file, and the run must fail without creating one.
    folder = std::make_unique<TempProgramFolder>(TempProgramFolder::Database::Missing);
    writeSettings(server->settings);
    auto w = open(49);
    update(*w);
    EXPECT_EQ(dialogs.texts(), QStringList{kFailure});
    EXPECT_FALSE(QFile::exists(folder->databasePath()));
    expectRestored(*w);
}

// The local file must prove to be the draw database before the update changes anything in it.
TEST_F(OnlineUpdateTest, LocalFileThatIsNoDrawDatabaseStaysByteForByte) {
    server->addDraw(58, 2020001, "2222222", "");
    const QByteArray text = QByteArray("no database, only text\n").repeated(200);
    // Two contents are tried in place of the database: an empty file and 200 lines of plain text.
    for (const QByteArray& contents : {QByteArray(), text}) {
        SCOPED_TRACE(contents.size());
        folder = std::make_unique<TempProgramFolder>(TempProgramFolder::Database::Missing);
        {
            QFile file(folder->databasePath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(contents);
        }
        dialogs.shown.clear();
        writeSettings(server->settings);
        auto w = open(58);
        update(*w);
        EXPECT_EQ(dialogs.texts(), QStringList{kFailure});
        QFile file(folder->databasePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), contents);
        // Afterwards only the database file itself may match this pattern, so the update leaves no
        // extra file beside it whose name begins the same way.
        EXPECT_EQ(QDir(folder->path()).entryList({QStringLiteral("mstdgkcj.dll*")}, QDir::Files),
                  QStringList{"mstdgkcj.dll"});
        expectRestored(*w);
    }
}

TEST_F(OnlineUpdateTest, FailurePartWayKeepsTheRowsStoredSoFar) {
    // Ten server draws, 2020001 to 2020010, each number being its issue's last seven digits, so
    // every row is distinct.
    for (int issue = 2020001; issue <= 2020010; ++issue)
        server->addDraw(52, issue, QString::number(issue).right(7), "");
    folder->addDraw(52, 2019001, "1111111");
    // A row the local database refuses, as a full disk would.
    folder->exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON lishi WHEN NEW.k_no = 2020005 "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    writeSettings(server->settings);
    auto w = open(52);
    update(*w);
    EXPECT_EQ(dialogs.texts(), QStringList{kFailure});
    // Newest first: the five issues above the refused one are stored.
    EXPECT_EQ(localRows(), (QStringList{"52 2019001", "52 2020006", "52 2020007", "52 2020008", "52 2020009",
                                        "52 2020010"}));
    EXPECT_EQ(column(*w, 0), QStringList{"2019001"});  // not rebuilt
    EXPECT_FALSE(w->ProgressBar1->isHidden());
    // The maximum of 10 counts every server row. The value of 5 counts 2020010 down to 2020006,
    // the rows stored before the refused one.
    EXPECT_EQ(w->ProgressBar1->maximum(), 10);
    EXPECT_EQ(w->ProgressBar1->value(), 5);
    expectRestored(*w);
}

// A draw server whose k_no column is of another type. A value that is no whole number of 64 bits cannot be
// stored as an issue: the run ends with the failure message at that row, as for any row that cannot be
// stored, and the rows stored before it (newer issues; PostgreSQL lists NULL first) stay.
TEST_F(OnlineUpdateTest, RemoteIssueThatIsNoWholeNumberEndsTheRun) {
    // Where the bad value sorts relative to kNewer and kOlder decides how many rows are stored
    // before the run stops. For example, 1e19 sorts above kNewer, so nothing is stored; -Infinity
    // sorts below kOlder, so both are stored.
    constexpr qint64 kNewer = 2030002, kOlder = 2000001, kLocal = 1999001;
    const struct {
        const char* database;
        const char* k_no;  // an SQL literal of the column's type
        std::vector<qint64> stored;
    } cases[] = {
        {"lotdb_double", "2020001.7", {kNewer}},
        {"lotdb_double", "1e19", {}},
        {"lotdb_double", "'NaN'", {}},
        {"lotdb_double", "'-Infinity'", {kNewer, kOlder}},
        {"lotdb_numeric", "2020004.50", {kNewer}},
        {"lotdb_numeric", "NULL", {}},
        {"lotdb_numeric", "99999999999999999999", {}},
        {"lotdb_numeric", "9223372036854775808", {}},
        {"lotdb_numeric", "-9223372036854775809", {kNewer, kOlder}},
        {"lotdb_double", "NULL", {}},
        {"lotdb_text", "'2020x01'", {kNewer}},
        {"lotdb_text", "''", {kNewer, kOlder}},
    };
    // Each case gets its own type id, starting at 1001, so its rows do not mix with an earlier
    // case's rows in the same remote database.
    int typeId = 1000;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.database) + " " + c.k_no);
        ++typeId;
        const StandInServer remote = server->withDatabase(QString::fromLatin1(c.database));
        // Three rows per case: the newer issue, the bad value, then the older issue, all with the
        // same number.
        for (const QString& k_no :
             {QString::number(kNewer), QString::fromLatin1(c.k_no), QString::number(kOlder)})
            remote.exec(QStringLiteral("INSERT INTO lishi VALUES (?, %1, '123456', '7')").arg(k_no),
                        {typeId});
        folder = std::make_unique<TempProgramFolder>();
        folder->addDraw(typeId, kLocal, "1111111");
        dialogs.shown.clear();
        writeSettings(remote.settings);
        auto w = open(typeId);
        update(*w);
        EXPECT_EQ(dialogs.texts(), QStringList{kFailure});
        // The stored issues come first, then the local one, all in descending order. For text,
        // '2020x01' sorts between 2030002 and 2000001, so only kNewer comes before it, while ''
        // sorts after kOlder.
        std::vector<qint64> expected = c.stored;
        expected.push_back(kLocal);
        EXPECT_EQ(DrawDatabase(folder->databasePath()).ListIssues(typeId, DrawDatabase::Order::Descending),
                  expected);
        EXPECT_EQ(w->ProgressBar1->maximum(), 3);
        // The value counts the rows stored before the bad one, so it equals the length of the
        // stored list.
        EXPECT_EQ(w->ProgressBar1->value(), static_cast<int>(c.stored.size()));
        EXPECT_EQ(column(*w, 0), QStringList{QString::number(kLocal)});  // not rebuilt
        expectRestored(*w);
    }
}

// Decimal and floating issues with no fraction are whole numbers, read exactly up to the largest 64-bit one.
TEST_F(OnlineUpdateTest, RemoteIssueOfAnotherTypeWithoutFractionIsStored) {
    // The rows use type ids 2001 to 2003, which only this test uses. The double -5e15 and the
    // numeric 64-bit extremes must come through exactly.
    server->withDatabase(QStringLiteral("lotdb_double"))
        .exec(QStringLiteral(
            "INSERT INTO lishi VALUES (2001, 2020003, '123456', '7'), (2001, -5e15, '1', '')"));
    server->withDatabase(QStringLiteral("lotdb_numeric"))
        .exec(QStringLiteral("INSERT INTO lishi VALUES (2002, 2020006.00, '123456', '7'), "
                             "(2002, 9223372036854775807, '2', ''), (2002, -9223372036854775808, '3', '')"));
    // The text ' +2020008 ' carries blanks and a plus sign and is still read as 2020008.
    server->withDatabase(QStringLiteral("lotdb_text"))
        .exec(QStringLiteral(
            "INSERT INTO lishi VALUES (2003, '2020007', '123456', '7'), (2003, ' +2020008 ', '4', '')"));
    const struct {
        const char* database;
        int typeId;
        std::vector<qint64> issues;
    } cases[] = {
        {"lotdb_double", 2001, {2020003, -5000000000000000}},
        {"lotdb_numeric",
         2002,
         {std::numeric_limits<qint64>::max(), 2020006, std::numeric_limits<qint64>::min()}},
        {"lotdb_text", 2003, {2020008, 2020007}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.database);
        folder = std::make_unique<TempProgramFolder>();
        dialogs.shown.clear();
        writeSettings(server->withDatabase(QString::fromLatin1(c.database)).settings);
        auto w = open(c.typeId);
        update(*w);
        EXPECT_EQ(dialogs.texts(), QStringList{"数据升级成功！"});
        // Issues come back in descending order, so the numeric case lists the 64-bit maximum first
        // and the minimum last.
        EXPECT_EQ(DrawDatabase(folder->databasePath()).ListIssues(c.typeId, DrawDatabase::Order::Descending),
                  c.issues);
    }
}

// A remote drawn number that would not stay one line of whole characters ends the run at its row with the
// failure message, as a bad issue does; the newer rows stored before it stay. Other characters pass as the
// server has them.
TEST_F(OnlineUpdateTest, RemoteNumberHoldingAControlOrAHalfCharacterEndsTheRun) {
    // kMiddle carries the case's number and k_s_hao. kNewer is stored before it, and kOlder only
    // if kMiddle passes.
    constexpr qint64 kNewer = 2030002, kMiddle = 2020001, kOlder = 2000001, kLocal = 1999001;
    const struct {
        const char* name;
        QString haoma, sHao;
        bool stored;
    } cases[] = {
        {"line feed", QStringLiteral("123456\n"), QStringLiteral("7"), false},
        {"CR in k_s_hao", QStringLiteral("123456"), QStringLiteral("\r"), false},
        {"tab", QStringLiteral("123\t456"), QStringLiteral("7"), false},
        {"ESC", QStringLiteral("\x1b[31m1"), QStringLiteral("7"), false},
        {"U+0001", QStringLiteral("123456\x01"), QString(), false},
        {"DEL", QStringLiteral("123456\x7f"), QString(), false},
        {"next line", QStringLiteral("123456\u0085"), QString(), false},
        {"line separator", QStringLiteral("123456"), QStringLiteral("\u2028"), false},
        {"outside the Basic Multilingual Plane", QStringLiteral("12345😀"), QString(), false},
        {"full-width digits", QStringLiteral("１２３４５６"), QStringLiteral("７"), true},
        {"letters and blanks", QStringLiteral("12 3x"), QStringLiteral("七"), true},
    };
    int typeId = 3000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++typeId;
        // The same three issues go to each case's own type id, starting at 3001.
        server->addDraw(typeId, kNewer, "765432", "1");
        server->addDraw(typeId, kMiddle, c.haoma, c.sHao);
        server->addDraw(typeId, kOlder, "111111", "1");
        folder = std::make_unique<TempProgramFolder>();
        folder->addDraw(typeId, kLocal, "1111111");
        dialogs.shown.clear();
        writeSettings(server->settings);
        auto w = open(typeId);
        update(*w);
        // A refused row leaves kNewer and the local draw; an accepted one leaves all three server
        // issues above the local one.
        const std::vector<qint64> expected = c.stored ? std::vector<qint64>{kNewer, kMiddle, kOlder, kLocal}
                                                      : std::vector<qint64>{kNewer, kLocal};
        EXPECT_EQ(DrawDatabase(folder->databasePath()).ListIssues(typeId, DrawDatabase::Order::Descending),
                  expected);
        if (c.stored) {
            EXPECT_EQ(dialogs.texts(), QStringList{"数据升级成功！"});
            // The stored number is k_haoma followed by k_s_hao, unchanged, so full-width digits
            // and letters survive as sent.
            EXPECT_EQ(DrawDatabase(folder->databasePath()).FindDraw(typeId, kMiddle).at(0).number,
                      c.haoma + c.sHao);
        } else {
            EXPECT_EQ(dialogs.texts(), QStringList{kFailure});
            // The value of 1 counts kNewer, the only row stored before the refused one.
            EXPECT_EQ(w->ProgressBar1->value(), 1);
            EXPECT_EQ(column(*w, 0), QStringList{QString::number(kLocal)});  // not rebuilt
            expectRestored(*w);
        }
    }
}
