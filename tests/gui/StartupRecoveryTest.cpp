#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <csignal>
#include <cstdlib>

#include "MainWindowFixture.h"
#include "betting/SlipCommands.h"
#include "support/QtPrinters.h"

namespace {

QStringList everyName(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

}  // namespace

// A save killed while its Save As dialog is open leaves its journal and the staged dated slip. The main
// window's start settles it before anything else reads the folder.
TEST_F(MainWindowTest, StartSettlesASaveThatWasKilled) {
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
