/*
 * Runs the build's database step as a cmake script in its own process and checks what it leaves in
 * a fresh temporary folder. A good history gives one database file that reads back through
 * DrawDatabase. An existing file, link or folder at the database's name is left as it was. A bad
 * or drawless history leaves no file at all. runDatabaseStep starts the step and collects its exit
 * code and merged output, while contentsOf and entryColumns read the result back byte by byte or
 * column by column.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include "fixtures/Fixtures.h"
#include "records/DrawDatabase.h"
#include "records/DrawEntry.h"
#include "support/FixedClock.h"
#include "support/QtPrinters.h"

// The build's database step (data/create-database.cmake), run as the build runs it.
namespace {

using namespace Qt::StringLiterals;

// Outcome of one run: exitCode stays -1 and output empty when the process does not finish in time,
// so a hung step fails every check that expects 0.
struct StepResult {
    int exitCode = -1;
    QString output;
};

// Passes the schema, the history CSV and the target path as -D definitions ahead of -P, which
// makes cmake run the script. The history defaults to the real draws CSV named by the build.
StepResult runDatabaseStep(const QString& database,
                           const QString& history = QStringLiteral(TAVREX_REAL_DRAWS_CSV)) {
    QProcess cmake;
    cmake.setProcessChannelMode(QProcess::MergedChannels);
    cmake.start(QStringLiteral(TAVREX_CMAKE_COMMAND),
                {QStringLiteral("-DSCHEMA=" TAVREX_SCHEMA_SQL), QStringLiteral("-DHISTORY=") + history,
                 QStringLiteral("-DDATABASE=") + database, QStringLiteral("-P"),
                 QStringLiteral(TAVREX_DATABASE_STEP)});
    // A step still running after 60 s gives the default StepResult with exit code -1.
    if (!cmake.waitForFinished(60000)) return {};
    return {cmake.exitCode(), QString::fromUtf8(cmake.readAll())};
}

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as an empty array, so a missing file and an empty one
    // compare equal.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// k_date, k_input_date, k_t_num and id of one draw, each with its storage class.
QStringList entryColumns(const QString& database, qint64 issue) {
    QStringList columns;
    // A unique connection name keeps each call's connection apart from any other registered in the
    // process.
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(database);
        if (db.open()) {
            QSqlQuery q(db);
            // Each value is followed by its SQLite storage class, giving eight strings. The list
            // stays empty when the file does not open or lottery 229 has no such issue.
            q.prepare(
                QStringLiteral("SELECT k_date, typeof(k_date), k_input_date, typeof(k_input_date), k_t_num, "
                               "typeof(k_t_num), "
                               "id, typeof(id) FROM lishi WHERE typeid = 229 AND k_no = ?"));
            q.addBindValue(issue);
            if (q.exec() && q.next())
                for (int i = 0; i < 8; ++i) columns << q.value(i).toString();
        }
        db.close();
    }
    // Removed only after the block has destroyed db and q, because Qt requires that no object
    // still uses a connection when it is removed.
    QSqlDatabase::removeDatabase(name);
    return columns;
}

// Each test gets a new temporary directory, and the database path inside it does not exist until
// the step makes it.
class DatabaseStepTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString database = QDir(dir.path()).filePath(QStringLiteral("mstdgkcj.dll"));
};

}  // namespace

TEST_F(DatabaseStepTest, FillsTheHistoryAsQixingcaiQuietly) {
    const StepResult step = runDatabaseStep(database);
    // The exit code must be 0, the output must not hold the word "delete", and the folder must
    // hold only the database: the step leaves no temporary file beside it.
    ASSERT_EQ(step.exitCode, 0) << step.output.toStdString();
    EXPECT_FALSE(step.output.contains(QLatin1String("delete"))) << step.output.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("mstdgkcj.dll")});

    const std::vector<Draw> history = readRealDraws();
    ASSERT_EQ(history.size(), 2497u);
    // The database must hold exactly the 2497 draws of the real history, in the order ListDraws
    // gives them.
    EXPECT_EQ(DrawDatabase(database).ListDraws(229), history);
    EXPECT_EQ(DrawDatabase(database).FindDraw(229, 2004106).at(0).number, u"0721011"_s);  // leading 0 kept
}

// A history row must have the same storage classes as a row saved by DrawEntry. Both date columns
// hold text at midnight, k_t_num holds the integer 0, and id holds the integer 1.
TEST_F(DatabaseStepTest, HistoryRowsReadLikeADrawEnteredByHand) {
    ASSERT_EQ(runDatabaseStep(database).exitCode, 0);
    const FixedClock clock(QDateTime(QDate(2020, 10, 15), QTime(0, 0)));
    // The clock is fixed at 2020-10-15 00:00, which becomes both dates of the hand-entered draw
    // 2020101.
    ASSERT_TRUE(
        DrawEntry(database, clock).save(DrawEntry::Command::Add, 229, u"2020101"_s, u"1234567"_s).written);

    // Builds the eight expected values for one row, with the same moment in both date columns.
    const auto columns = [](const QString& moment) {
        return QStringList{moment, u"text"_s, moment, u"text"_s, u"0"_s, u"integer"_s, u"1"_s, u"integer"_s};
    };
    EXPECT_EQ(entryColumns(database, 2020100), columns(u"2020-10-13 00:00:00"_s));
    EXPECT_EQ(entryColumns(database, 2020101), columns(u"2020-10-15 00:00:00"_s));
}

TEST_F(DatabaseStepTest, LeavesAnExistingFileAlone) {
    const struct {
        const char* name;
        bool userDatabase;  // a database from the schema holding one draw of the user's
        // Bytes written for the cases that are no database; ignored for the user's database.
        QByteArray contents;
    } cases[] = {
        {"a user's database", true, {}},
        {"a file that is no database", false, "not a database"},
        {"an empty file", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's file so each case starts from its own contents.
        QFile::remove(database);
        if (c.userDatabase) {
            ASSERT_EQ(createDatabaseFromSchema(database), QString());
            ASSERT_EQ(insertDraws(database, 229, {Draw{2024001, u"7654321"_s}}), QString());
        } else {
            QFile file(database);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.contents);
        }
        const QByteArray before = contentsOf(database);
        const StepResult step = runDatabaseStep(database);
        // An existing file is no error: the step exits 0 and the bytes stay identical.
        EXPECT_EQ(step.exitCode, 0) << step.output.toStdString();
        EXPECT_EQ(contentsOf(database), before);
    }
}

// The second row's number field holds SQL text instead of seven digits. The step must fail and
// leave only the CSV, with no database and no temporary file.
TEST_F(DatabaseStepTest, BadHistoryLeavesNoFile) {
    const QString history = QDir(dir.path()).filePath(QStringLiteral("history.csv"));
    QFile file(history);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "k_no,k_haoma,draw_date\n2004101,8558511,2004-05-21\n2004102,'); DROP TABLE lishi; --,2004-05-23\n");
    file.close();
    EXPECT_NE(runDatabaseStep(database, history).exitCode, 0);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("history.csv")});
}

namespace {

// A history file and what the step must make of it: the rows it stores, or the line it fails at.
struct HistoryCase {
    // Shown by SCOPED_TRACE so a failure names its case.
    const char* name;
    QByteArray csv;
    std::vector<Draw> rows;  // when it succeeds
    int failingLine = 0;     // when it fails: the line named, counting the header as line 1
};

const QByteArray kHeader = "k_no,k_haoma,draw_date\n";

// Prepends the header so each case lists only its draw lines.
QByteArray withHeader(const QByteArray& lines) {
    return kHeader + lines;
}

}  // namespace

// Only lines of exactly the history's form are taken; any other line fails the step, naming the line, and
// leaves no file under the final name nor any temporary file.
TEST_F(DatabaseStepTest, TakesOnlyLinesOfTheHistorysForm) {
    // Expected draws for every well-formed variant: line ends, a byte-order mark and a missing
    // final line feed change nothing, and 0721011 keeps its leading zero.
    const std::vector<Draw> two = {Draw{2004101, u"8558511"_s}, Draw{2004102, u"0721011"_s}};
    // The limits here are by digit count, not by value. An issue of 18 digits passes and one of 19
    // fails, though 1234567890123456789 still fits in a signed 64-bit integer. A number of 7
    // digits passes where 3 or 8 fail. The date must exist in the calendar: 2000-02-29 passes,
    // 1900-02-29 fails.
    const HistoryCase cases[] = {
        {"plain", withHeader("2004101,8558511,2004-05-21\n2004102,0721011,2004-05-23\n"), two},
        {"CR LF line ends",
         "k_no,k_haoma,draw_date\r\n2004101,8558511,2004-05-21\r\n2004102,0721011,2004-05-23\r\n", two},
        {"byte-order mark",
         "\xEF\xBB\xBF" + withHeader("2004101,8558511,2004-05-21\n2004102,0721011,2004-05-23\n"), two},
        {"no final line feed", withHeader("2004101,8558511,2004-05-21\n2004102,0721011,2004-05-23"), two},
        {"issues of 1 and 18 digits",
         withHeader("1,8558511,2004-05-21\n123456789012345678,0721011,2000-02-29\n"),
         {Draw{1, u"8558511"_s}, Draw{123456789012345678, u"0721011"_s}}},
        {"letter in the number",
         withHeader("2004101,8558511,2004-05-21\n2004102,85585a1,2004-05-23\n"),
         {},
         3},
        {"letter before the issue", withHeader("x2004102,8558511,2004-05-23\n"), {}, 2},
        {"a field before the issue", withHeader("1,2004101,8558511,2004-05-21\n"), {}, 2},
        {"sign before the issue", withHeader("-2004102,0721011,2004-05-23\n"), {}, 2},
        {"letter after the date",
         withHeader("2004101,8558511,2004-05-21\n2004102,8558511,2004-05-23x\n"),
         {},
         3},
        {"two rows joined by ;",
         withHeader("2004101,8558511,2004-05-21;2004102,0721011,2004-05-23\n"),
         {},
         2},
        {"trailing backslash", withHeader("2004101,8558511,2004-05-21\\\n"), {}, 2},
        {"control character", withHeader("2004101,8558511,2004-05-21\x01\n"), {}, 2},
        {"NUL", withHeader(QByteArray("2004101,8558511,2004-05-21\0\n", 28)), {}, 2},
        {"CR inside the line", withHeader("2004101,8558511\r,2004-05-21\n"), {}, 2},
        {"blank", withHeader("2004101, 8558511,2004-05-21\n"), {}, 2},
        {"empty line", withHeader("2004101,8558511,2004-05-21\n\n2004102,0721011,2004-05-23\n"), {}, 3},
        {"3 digits", withHeader("2004101,855,2004-05-21\n"), {}, 2},
        {"8 digits", withHeader("2004101,85585111,2004-05-21\n"), {}, 2},
        {"19 digits", withHeader("1234567890123456789,8558511,2004-05-21\n"), {}, 2},
        {"20 digits",
         withHeader("2004101,8558511,2004-05-21\n12345678901234567890,8558511,2004-05-21\n"),
         {},
         3},
        {"month 13, day 45", withHeader("2004101,8558511,2020-13-45\n"), {}, 2},
        {"month 13", withHeader("2004101,8558511,2020-13-05\n"), {}, 2},
        {"month 0", withHeader("2004101,8558511,2021-00-15\n"), {}, 2},
        {"29 February of a common year", withHeader("2004101,8558511,1900-02-29\n"), {}, 2},
        {"31 April", withHeader("2004101,8558511,2021-04-31\n"), {}, 2},
        {"day 0", withHeader("2004101,8558511,2021-04-00\n"), {}, 2},
        {"another header", "k_no,k_haoma\n2004101,8558511,2004-05-21\n", {}, 1},
    };
    // The history sits in the same folder as the database, so the listing below sees both.
    const QString history = QDir(dir.path()).filePath(u"history.csv"_s);
    for (const HistoryCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's database so a success cannot be read from an old file.
        QFile::remove(database);
        {
            // The block closes the file, flushing it, before the step reads it.
            QFile file(history);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(c.csv);
        }
        const StepResult step = runDatabaseStep(database, history);
        if (c.failingLine == 0) {
            EXPECT_EQ(step.exitCode, 0) << step.output.toStdString();
            EXPECT_EQ(DrawDatabase(database).ListDraws(229), c.rows);
        } else {
            EXPECT_NE(step.exitCode, 0);
            EXPECT_TRUE(step.output.contains(u"history.csv, line %1:"_s.arg(c.failingLine)))
                << step.output.toStdString();
        }
        // A success leaves the history and the database; a failure leaves the history alone.
        const QStringList left = c.failingLine == 0 ? QStringList{u"history.csv"_s, u"mstdgkcj.dll"_s}
                                                    : QStringList{u"history.csv"_s};
        // Hidden entries are listed too, so a leftover dot-file from the step would also fail the
        // check.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), left);
    }
}

// A file without a line, or with the header alone, has no draws: the step fails and makes no file.
TEST_F(DatabaseStepTest, HistoryWithoutDrawsFailsAndMakesNoFile) {
    const QString history = QDir(dir.path()).filePath(u"history.csv"_s);
    // An empty file, a byte-order mark alone and the header alone: none holds a draw line.
    for (const QByteArray& csv : {QByteArray(), QByteArray("\xEF\xBB\xBF"), kHeader}) {
        SCOPED_TRACE(csv.toStdString());
        {
            QFile file(history);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(csv);
        }
        EXPECT_NE(runDatabaseStep(database, history).exitCode, 0);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{u"history.csv"_s});
    }
}

// A link (dangling too) or a folder at the database's name is the user's: left as it is, and the step fails.
// Files of the user's beside it under names like the step's own temporary ones are kept.
TEST_F(DatabaseStepTest, NeverReplacesALinkOrAFolderNorTakesAUsersFile) {
    // The subfolder "drive" is never created, so the link made below dangles.
    const QString elsewhere = QDir(dir.path()).filePath(u"drive/mstdgkcj.dll"_s);
    // QFile::link takes the target first and the link's name second.
    ASSERT_TRUE(QFile::link(elsewhere, database));
    StepResult step = runDatabaseStep(database);
    EXPECT_NE(step.exitCode, 0);
    EXPECT_TRUE(step.output.contains(u"link"_s)) << step.output.toStdString();
    // The link must still point where it did; the step must not replace it with a file.
    EXPECT_EQ(QFileInfo(database).symLinkTarget(), elsewhere);
    ASSERT_TRUE(QFile::remove(database));
    // A folder at the database's name must also make the step fail and must survive it.
    ASSERT_TRUE(QDir().mkdir(database));
    EXPECT_NE(runDatabaseStep(database).exitCode, 0);
    EXPECT_TRUE(QFileInfo(database).isDir());
    ASSERT_TRUE(QDir().rmdir(database));

    // The user's files use the database's name with ".new" and ".sql" added; the step must still
    // succeed and leave both untouched.
    for (const QString& name : {u"mstdgkcj.dll.new"_s, u"mstdgkcj.dll.sql"_s}) {
        QFile file(QDir(dir.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the user's");
    }
    step = runDatabaseStep(database);
    ASSERT_EQ(step.exitCode, 0) << step.output.toStdString();
    EXPECT_EQ(contentsOf(QDir(dir.path()).filePath(u"mstdgkcj.dll.new"_s)), "the user's");
    EXPECT_EQ(contentsOf(QDir(dir.path()).filePath(u"mstdgkcj.dll.sql"_s)), "the user's");
    // Three entries: the two user files and the new database, and nothing else.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 3);
}
