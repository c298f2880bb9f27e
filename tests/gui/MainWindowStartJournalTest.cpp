// The main window's start after an online update was killed: the database goes back to the rollback
// journal before the start reads its first draw.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "gui/frmMain.h"
#include "support/FixedClock.h"
#include "support/QtPrinters.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProgramFolder.h"
#include "support/WriterProcess.h"

TEST(MainWindowStart, ReturnsTheDatabaseAKilledUpdateLeftInItsLogToTheRollbackJournal) {
    TempProgramFolder program;
    program.addDraw(229, 2005001, "1234567");
    {
        WriterProcess writer(program.databasePath(), 2100001);
        writer.save(2100001);
        writer.save(2100002);
        writer.kill();
    }
    ASSERT_TRUE(QFile::exists(program.databasePath() + QStringLiteral("-wal")));

    ScriptedDialogs dialogs;
    RecordingShell shell;
    FixedClock clock(QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
    frmMain window(program.folder(), dialogs, shell, clock);

    const FilterCondition& exclusion = window.filterSettings()[FilterRow::DrawnNumberExclusion];
    EXPECT_EQ(exclusion.minimum, "2005001");
    EXPECT_EQ(exclusion.maximum, "2100002");
    EXPECT_EQ(QDir(program.path()).entryList(QDir::Files), QStringList{"mstdgkcj.dll"});
    QFile file(program.databasePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.read(20).mid(18), QByteArray("\x01\x01"));  // the rollback journal, not the log
}
