#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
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

struct StepResult {
    int exitCode = -1;
    QString output;
};

StepResult runDatabaseStep(const QString& database,
                           const QString& history = QStringLiteral(TAVREX_REAL_DRAWS_CSV)) {
    QProcess cmake;
    cmake.setProcessChannelMode(QProcess::MergedChannels);
    cmake.start(QStringLiteral(TAVREX_CMAKE_COMMAND),
                {QStringLiteral("-DSCHEMA=" TAVREX_SCHEMA_SQL), QStringLiteral("-DHISTORY=") + history,
                 QStringLiteral("-DDATABASE=") + database, QStringLiteral("-P"),
                 QStringLiteral(TAVREX_DATABASE_STEP)});
    if (!cmake.waitForFinished(60000)) return {};
    return {cmake.exitCode(), QString::fromUtf8(cmake.readAll())};
}

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// k_date, k_input_date, k_t_num and id of one draw, each with its storage class.
QStringList entryColumns(const QString& database, qint64 issue) {
    QStringList columns;
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(database);
        if (db.open()) {
            QSqlQuery q(db);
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
    QSqlDatabase::removeDatabase(name);
    return columns;
}

class DatabaseStepTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString database = QDir(dir.path()).filePath(QStringLiteral("mstdgkcj.dll"));
};

}  // namespace

TEST_F(DatabaseStepTest, FillsTheHistoryAsQixingcaiQuietly) {
    const StepResult step = runDatabaseStep(database);
    ASSERT_EQ(step.exitCode, 0) << step.output.toStdString();
    EXPECT_FALSE(step.output.contains(QLatin1String("delete"))) << step.output.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("mstdgkcj.dll")});

    const std::vector<Draw> history = readRealDraws();
    ASSERT_EQ(history.size(), 2497u);
    EXPECT_EQ(DrawDatabase(database).ListDraws(229), history);
    EXPECT_EQ(DrawDatabase(database).FindDraw(229, 2004106).at(0).number, u"0721011"_s);  // leading 0 kept
}

TEST_F(DatabaseStepTest, HistoryRowsReadLikeADrawEnteredByHand) {
    ASSERT_EQ(runDatabaseStep(database).exitCode, 0);
    const FixedClock clock(QDateTime(QDate(2020, 10, 15), QTime(0, 0)));
    ASSERT_TRUE(
        DrawEntry(database, clock).save(DrawEntry::Command::Add, 229, u"2020101"_s, u"1234567"_s).written);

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
        QByteArray contents;
    } cases[] = {
        {"a user's database", true, {}},
        {"a file that is no database", false, "not a database"},
        {"an empty file", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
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
        EXPECT_EQ(step.exitCode, 0) << step.output.toStdString();
        EXPECT_EQ(contentsOf(database), before);
    }
}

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
