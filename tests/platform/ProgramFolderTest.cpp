/*
 * Checks the paths ProgramFolder derives from its folder: each is the folder joined with a fixed
 * file name, or with the executable's name when one is given. ofApplication is compared against
 * what QCoreApplication reports for the running test binary.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "platform/ProgramFolder.h"
#include "support/QtPrinters.h"

TEST(ProgramFolder, NamesTheFilesBesideTheProgram) {
    // A blank, "$", "%" and non-Latin characters come back unchanged in every path, with nothing
    // escaped.
    const ProgramFolder folder(QStringLiteral("/home/u/my $programs 100%/七星彩"));
    EXPECT_EQ(folder.path(), QStringLiteral("/home/u/my $programs 100%/七星彩"));
    EXPECT_EQ(folder.databasePath(), QStringLiteral("/home/u/my $programs 100%/七星彩/mstdgkcj.dll"));
    EXPECT_EQ(folder.settingsPath(), QStringLiteral("/home/u/my $programs 100%/七星彩/tavrex.ini"));
    EXPECT_EQ(folder.helpPath(), QStringLiteral("/home/u/my $programs 100%/七星彩/help.chm"));
    EXPECT_EQ(folder.executablePath(), QStringLiteral("/home/u/my $programs 100%/七星彩/tavrex"));
    EXPECT_EQ(folder.file(QStringLiteral("print/七星彩投注单.txt")),
              QStringLiteral("/home/u/my $programs 100%/七星彩/print/七星彩投注单.txt"));
    EXPECT_EQ(folder.iconPath(), QStringLiteral("/home/u/my $programs 100%/七星彩/tavrex.png"));
    EXPECT_EQ(folder.saveJournalPath(),
              QStringLiteral("/home/u/my $programs 100%/七星彩/tavrex-save.journal"));
    QStringList own;
    // EXPECT_EQ compares whole lists, so ownFiles must give these paths in exactly this order.
    for (const char* name : {"mstdgkcj.dll", "tavrex.ini", "help.chm", "tavrex", "tavrex.png",
                             "tavrex-save.journal", "tavrex-save.journal.new"})
        own << QStringLiteral("/home/u/my $programs 100%/七星彩/") + QString::fromUtf8(name);
    EXPECT_EQ(folder.ownFiles(), own);

    // The trailing "/" is not doubled: "/opt/tavrex/" gives "/opt/tavrex/mstdgkcj.dll". The second
    // argument replaces "tavrex" as the executable's name.
    const ProgramFolder trailing(QStringLiteral("/opt/tavrex/"), QStringLiteral("tavrex-1.0"));
    EXPECT_EQ(trailing.databasePath(), QStringLiteral("/opt/tavrex/mstdgkcj.dll"));
    EXPECT_EQ(trailing.executablePath(), QStringLiteral("/opt/tavrex/tavrex-1.0"));
}

// The program's own folder is where its executable lies, under the name it was started as.
TEST(ProgramFolder, OfTheApplicationIsTheExecutablesFolder) {
    const ProgramFolder folder = ProgramFolder::ofApplication();
    EXPECT_EQ(folder.path(), QCoreApplication::applicationDirPath());
    EXPECT_EQ(folder.executablePath(), QCoreApplication::applicationFilePath());
    // The running binary is platform_tests, so its name, not "tavrex", ends the executable path.
    EXPECT_TRUE(folder.executablePath().endsWith(QStringLiteral("/platform_tests")));
    EXPECT_TRUE(folder.ownFiles().contains(QCoreApplication::applicationFilePath()));
}
