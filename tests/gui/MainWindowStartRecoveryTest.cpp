// What the program's start recovers before the main window reads the program folder: a save that was
// killed midway, and a database that a killed online update left in its write-ahead log.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <csignal>
#include <cstdlib>

#include "MainWindowFixture.h"
#include "betting/SlipCommands.h"
#include "betting/StartRecovery.h"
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

    EXPECT_EQ(window(recoverAtStart(program.folder())).startRecovery().save,
              FileReplacement::Recovery::Clean);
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

    const FilterCondition& exclusion =
        window(recoverAtStart(program.folder())).filterSettings()[FilterRow::DrawnNumberExclusion];
    EXPECT_EQ(exclusion.minimum, "2005001");
    EXPECT_EQ(exclusion.maximum, "2100002");
    EXPECT_EQ(everyName(program.path()), QStringList{"mstdgkcj.dll"});
    QFile file(program.databasePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.read(20).mid(18), QByteArray("\x01\x01"));  // the rollback journal, not the log
}

// A pipe at the database's name, its journal's or the save journal's: the start waits on none of them, and
// the window comes up, without draws where the database cannot be read. Should the start wait, the alarm
// ends the test program.
TEST(MainWindowStartWithPipes, WaitsOnNoPipeAtTheProgramsNames) {
    const struct {
        const char* name;
        QString (*path)(const ProgramFolder&);
        FileReplacement::Recovery save;
        const char* latestIssue;
    } cases[] = {
        {"the database", [](const ProgramFolder& f) { return f.databasePath(); },
         FileReplacement::Recovery::Clean, ""},
        {"the database's journal",
         [](const ProgramFolder& f) { return f.databasePath() + QStringLiteral("-journal"); },
         FileReplacement::Recovery::Clean, ""},
        {"the save journal", [](const ProgramFolder& f) { return f.saveJournalPath(); },
         FileReplacement::Recovery::Blocked, "2005001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempProgramFolder program;
        program.addDraw(229, 2005001, "1234567");
        const QString pipe = c.path(program.folder());
        QFile::remove(pipe);
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        ScriptedDialogs dialogs;
        RecordingShell shell;
        const FixedClock clock{QDateTime(QDate(2020, 6, 1), QTime(12, 0))};
        ::alarm(10);
        const StartRecovery recovered = recoverAtStart(program.folder());
        const frmMain window(program.folder(), dialogs, shell, clock, recovered);
        ::alarm(0);
        EXPECT_EQ(recovered.save, c.save);
        EXPECT_EQ(window.filterSettings()[FilterRow::DrawnNumberExclusion].maximum, c.latestIssue);
        EXPECT_TRUE(QFileInfo(pipe).exists());
    }
}
