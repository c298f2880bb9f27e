// SaveDraw on files the program did not make itself: a draw database without the unique index over
// (typeid, k_no), and files that are no draw database at all.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <limits>

#include "records/DrawDatabase.h"
#include "support/QtPrinters.h"
#include "support/TempProgramFolder.h"

namespace {

// data/schema.sql without its unique index, made by the sqlite3 tool as another program would.
void createWithoutUniqueIndex(const QString& path) {
    QFile schema(QStringLiteral(TAVREX_SCHEMA_SQL));
    ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
    QByteArray sql;
    for (const QByteArray& line : schema.readAll().split('\n'))
        if (!line.startsWith("CREATE UNIQUE INDEX")) sql += line + '\n';
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"), {path});
    ASSERT_TRUE(sqlite.waitForStarted());
    sqlite.write(sql);
    sqlite.closeWriteChannel();
    ASSERT_TRUE(sqlite.waitForFinished());
    ASSERT_EQ(sqlite.exitCode(), 0) << sqlite.readAllStandardError().toStdString();
}

// One save through either writer of the draw table.
using Save = std::function<bool(DrawDatabase&, int, qint64, const DrawColumns&)>;

struct Writer {
    const char* name;
    Save save;
};

const Writer kWriters[] = {
    {"SaveDraw",
     [](DrawDatabase& db, int t, qint64 i, const DrawColumns& c) { return db.SaveDraw(t, i, c); }},
    {"online update's writer", [](DrawDatabase& db, int t, qint64 i,
                                  const DrawColumns& c) { return db.openWriter().SaveDraw(t, i, c); }},
};

// The drawn numbers of the rows, in text order (a read gives the rows of a pair in no fixed order).
QStringList numbersOf(const std::vector<Draw>& draws) {
    QStringList numbers;
    for (const Draw& d : draws) numbers << d.number;
    numbers.sort();
    return numbers;
}

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
}

}  // namespace

TEST(DrawStore, WithoutTheUniqueIndexASaveEditsTheFirstRowOfItsPairAndAddsNone) {
    const QDateTime moment(QDate(2020, 3, 5), QTime(8, 30, 0));
    for (const Writer& writer : kWriters) {
        SCOPED_TRACE(writer.name);
        TempProgramFolder folder(TempProgramFolder::Database::Missing);
        createWithoutUniqueIndex(folder.databasePath());
        ASSERT_EQ(folder.count("SELECT count(*) FROM sqlite_master WHERE name = 'lishi_typeid_k_no'"), 0);
        ASSERT_EQ(folder.count("SELECT count(*) FROM sqlite_master WHERE name = 'lishi'"), 1);
        // Two rows of one pair, made by hand: the first found is edited, the other left.
        folder.addDraw(229, 2020001, "1111111");
        folder.addDraw(229, 2020001, "2222222");
        folder.addDraw(58, 2020002, "5555555");
        DrawDatabase db(folder.databasePath());

        // A new pair is added, with only the given columns.
        ASSERT_TRUE(writer.save(db, 229, 2020002, DrawColumns{.haoma = QStringLiteral("3333333"), .id = 1}));
        EXPECT_EQ(folder.count("SELECT count(*) FROM lishi WHERE typeid = 229 AND k_no = 2020002 AND "
                               "k_haoma = '3333333' AND id = 1 AND k_date IS NULL"),
                  1);
        // A pair that exists is edited, once, and keeps the columns not given.
        ASSERT_TRUE(writer.save(db, 229, 2020002,
                                DrawColumns{.haoma = QStringLiteral("4444444"), .date = moment, .tNum = 0}));
        ASSERT_TRUE(writer.save(db, 229, 2020002, DrawColumns{.haoma = QStringLiteral("0444444")}));
        EXPECT_EQ(folder.count("SELECT count(*) FROM lishi WHERE typeid = 229 AND k_no = 2020002"), 1);
        EXPECT_EQ(folder.count("SELECT count(*) FROM lishi WHERE k_no = 2020002 AND k_haoma = '0444444' AND "
                               "k_date = '2020-03-05 08:30:00' AND k_t_num = 0 AND id = 1"),
                  1);
        ASSERT_TRUE(writer.save(db, 229, 2020001, DrawColumns{.haoma = QStringLiteral("9999999")}));
        EXPECT_EQ(numbersOf(db.FindDraw(229, 2020001)), (QStringList{"2222222", "9999999"}));
        EXPECT_EQ(numbersOf(db.FindDraw(58, 2020002)), QStringList{"5555555"});
        EXPECT_EQ(folder.count("SELECT count(*) FROM lishi"), 4);
    }
}

// The online update's writer and the start's return to the rollback journal switch the journal only in the
// draw database: the switch alone would write a database header into an empty file and change another
// program's database.
TEST(DrawStore, FileThatIsNoDrawDatabaseStaysByteForByte) {
    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("empty.dll"));
    const QString text = dir.filePath(QStringLiteral("text.dll"));
    const QString other = dir.filePath(QStringLiteral("other.dll"));
    QFile(empty).open(QIODevice::WriteOnly);
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("no database, only text\n").repeated(200));
    }
    {
        TempProgramFolder made;
        made.exec("DROP TABLE lishi");  // another program's database: tables of its own, no lishi
        made.exec("CREATE TABLE notes (text TEXT)");
        ASSERT_TRUE(QFile::copy(made.databasePath(), other));
    }
    const QString files[] = {empty, text, other};
    std::vector<QByteArray> before;
    for (const QString& f : files) before.push_back(contentsOf(f));
    ASSERT_EQ(before[0].size(), 0);

    for (size_t i = 0; i < std::size(files); ++i) {
        SCOPED_TRACE(files[i].toStdString());
        DrawDatabase db(files[i]);
        {
            DrawDatabase::Writer writer = db.openWriter();
            EXPECT_FALSE(writer.isOpen());
            EXPECT_FALSE(
                writer.SaveDraw(229, 2020001, DrawColumns{.haoma = QStringLiteral("1234567"), .id = 1}));
        }
        EXPECT_FALSE(db.SaveDraw(229, 2020001, DrawColumns{.haoma = QStringLiteral("1234567"), .id = 1}));
        db.restoreRollbackJournal();
        EXPECT_EQ(contentsOf(files[i]), before[i]);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"empty.dll", "other.dll", "text.dll"}));
}

// Another program's database in the write-ahead log, as that program left it when it was killed: a
// connection that may write would move the log into the file as it closes.
TEST(DrawStore, StartLeavesAnotherProgramsLoggedDatabaseAsItIs) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mstdgkcj.dll"));
    QProcess other;
    other.start(QStringLiteral("sqlite3"), {path});
    ASSERT_TRUE(other.waitForStarted());
    other.write(
        "PRAGMA journal_mode = WAL;\nCREATE TABLE lishi (typeid INTEGER, k_no INTEGER);\n"
        "INSERT INTO lishi VALUES (229, 2020001);\nSELECT 'stored';\n");
    while (!other.readAllStandardOutput().contains("stored")) ASSERT_TRUE(other.waitForReadyRead(10000));
    other.kill();
    ASSERT_TRUE(other.waitForFinished());
    const QByteArray file = contentsOf(path);
    const QByteArray log = contentsOf(path + QStringLiteral("-wal"));
    ASSERT_GT(log.size(), 0);

    DrawDatabase(path).restoreRollbackJournal();
    EXPECT_EQ(contentsOf(path), file);
    EXPECT_EQ(contentsOf(path + QStringLiteral("-wal")), log);
}

TEST(DrawStore, StartCreatesNoMissingDatabase) {
    TempProgramFolder folder(TempProgramFolder::Database::Missing);
    DrawDatabase(folder.databasePath()).restoreRollbackJournal();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST(DrawStore, LargestIssueHasNoNextIssue) {
    constexpr qint64 kLargest = std::numeric_limits<qint64>::max();
    TempProgramFolder folder;
    DrawDatabase db(folder.databasePath());
    folder.addDraw(229, kLargest - 1, "1234567");
    EXPECT_EQ(db.NextIssue(229), QString::number(kLargest));
    folder.addDraw(229, kLargest, "1234567");
    EXPECT_EQ(db.NextIssue(229), QString());
}
