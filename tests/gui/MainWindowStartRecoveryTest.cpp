// What the main window's start recovers before anything else reads the program folder: a save that was
// killed midway, and a database that a killed online update left in its write-ahead log.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <csignal>
#include <cstdlib>

#include "MainWindowFixture.h"
#include "betting/SlipCommands.h"
#include "support/QtPrinters.h"
#include "support/WriterProcess.h"

namespace {

QStringList everyName(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

class MainWindowStartRecovery : public MainWindowTest {};

}  // namespace

// A save killed while its Save As dialog is open leaves its journal and the staged dated slip. The start
// settles it.
TEST_F(MainWindowStartRecovery, SettlesASaveThatWasKilled) {
    GTEST_FLAG_SET(death_test_style, "fast");  // the child must save into this test's folder
    const QString output = QDir(program.path()).filePath(QStringLiteral("output"));
    EXPECT_EXIT(
        {
            dialogs.onSaveAs = [] { std::raise(SIGKILL); };
            SlipCommands(program.folder(), dialogs, shell, clock)
                .saveSlip(SlipBets{1, [](qint32) { return QStringLiteral("0123456"); }}, 229);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    ASSERT_TRUE(QFile::exists(program.folder().saveJournalPath()));
    ASSERT_EQ(everyName(output).size(), 1);

    window();
    EXPECT_FALSE(QFile::exists(program.folder().saveJournalPath()));
    EXPECT_EQ(everyName(output), QStringList());
    EXPECT_EQ(everyName(program.path()),
              (QStringList{QStringLiteral("mstdgkcj.dll"), QStringLiteral("output")}));
}

// The database goes back to the rollback journal before the start reads its first draw.
TEST_F(MainWindowStartRecovery, ReturnsTheDatabaseAKilledUpdateLeftInItsLogToTheRollbackJournal) {
    program.addDraw(229, 2005001, "1234567");
    {
        WriterProcess writer(program.databasePath(), 2100001);
        writer.save(2100001);
        writer.save(2100002);
        writer.kill();
    }
    ASSERT_TRUE(QFile::exists(program.databasePath() + QStringLiteral("-wal")));

    const FilterCondition& exclusion = window().filterSettings()[FilterRow::DrawnNumberExclusion];
    EXPECT_EQ(exclusion.minimum, "2005001");
    EXPECT_EQ(exclusion.maximum, "2100002");
    EXPECT_EQ(everyName(program.path()), QStringList{"mstdgkcj.dll"});
    QFile file(program.databasePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.read(20).mid(18), QByteArray("\x01\x01"));  // the rollback journal, not the log
}
