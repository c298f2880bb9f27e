/*
 * Drives the print and save commands against a scratch program folder, with scripted dialogs, a
 * recording shell and a fixed clock. Printing writes one slip file under print/ and opens it.
 * Saving first writes a dated slip under output/, then asks for a Save As path, copies the slip
 * there and adds a row to tbsave, and each test checks which of those steps took place. Failures
 * are forced with file size limits, a nearly full file system, links, second mounts, hard links
 * and held database locks. The tests expect earlier files to keep their bytes, no temporary file
 * left behind and the failure message shown.
 */
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <map>

#include "Mounts.h"
#include "SlipFiles.h"
#include "SlipTestSupport.h"
#include "betting/SavedSlips.h"
#include "betting/SlipCommands.h"
#include "records/DatabaseFiles.h"
#include "records/LocalDatabase.h"
#include "records/ScopedConnection.h"
#include "support/FileSizeLimit.h"
#include "support/FixedClock.h"
#include "support/QtPrinters.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProgramFolder.h"

namespace {

class SlipCommandsTest : public ::testing::Test {
protected:
    // The database kind decides whether the program folder starts with a database built from the
    // schema or with none; the subclass below picks none.
    explicit SlipCommandsTest(TempProgramFolder::Database database = TempProgramFolder::Database::FromSchema)
        : program(database) {}

    // Builds a fresh command object on each call, sharing one ScriptedDialogs, shell and clock.
    // Save As answers queued before several calls are therefore used up in order, and every
    // message lands in one list.
    SlipCommands commands() { return SlipCommands(program.folder(), dialogs, shell, clock); }
    QString inProgram(const QString& relative) const { return QDir(program.path()).filePath(relative); }
    // The dated slip is named after the fixed clock's day, so every save in these tests writes to
    // this one path.
    QString datedPath() const { return inProgram(QStringLiteral("output/Tavrex投注单2026_3_5.txt")); }
    // Counts all rows of tbsave, including rows a test inserted itself.
    int savedRows() const { return program.count(QStringLiteral("SELECT count(*) FROM tbsave")); }

    TempProgramFolder program;
    ScriptedDialogs dialogs;
    RecordingShell shell;
    FixedClock clock{kMoment};
};

class SlipCommandsWithoutDatabase : public SlipCommandsTest {
protected:
    SlipCommandsWithoutDatabase() : SlipCommandsTest(TempProgramFolder::Database::Missing) {}
};

// Bet i is i written as seven decimal digits with leading zeros: bet 5 is 0000005 and bet 6999 is
// 0006999.
SlipBets manyBets(qint32 count) {
    return SlipBets{count, [](qint32 i) { return QStringLiteral("%1").arg(i, 7, 10, QLatin1Char('0')); }};
}

// The lines of manyBets(count), 8 bets to a line.
QStringList manyBetLines(qint32 count) {
    const SlipBets bets = manyBets(count);
    QStringList lines, line;
    for (qint32 i = 0; i < count; ++i) {
        line << bets.betAt(i);
        // A line closes at eight bets or at the last bet: 9 bets give one line of eight, then a
        // line holding only 0000008.
        if (line.size() == 8 || i + 1 == count) {
            lines << line.join(QStringLiteral(" : "));
            line.clear();
        }
    }
    return lines;
}

qint64 slipSize(qint32 count) {
    // Builds the whole expected slip with an empty issue and takes its byte count; only
    // differences between such counts are relied on below.
    return expectedSlip(QString(), manyBetLines(count), count).size();
}

// Writes that fail partway: a small slip fits QFile's write buffer (16 KiB) whole, so only the final flush
// can fail; a large one is also written in blocks that go to the disk at once.
struct FailingWrite {
    const char* name;
    qint32 bets;
    qint64 bytesMissing;  // the file may grow to the slip's size less this many bytes
};
const FailingWrite kFailingWrites[] = {
    {"small slip, last byte missing", 9, 1},
    {"small slip, nothing fits", 9, -1},
    {"large slip, last byte missing", 7000, 1},
    {"large slip, stops in its first block", 7000, 60000},
};

qint64 limitFor(const FailingWrite& failing) {
    const qint64 size = slipSize(failing.bets);
    // A negative shortfall means not one byte may be written. Otherwise the limit is the slip's
    // size less the shortfall, so 9 bets with 1 missing stop one byte before the end.
    return failing.bytesMissing < 0 ? 0 : size - failing.bytesMissing;
}

}  // namespace

// The sizes the failing writes are measured against: 7000 bets take 874 more lines of 79 bytes than 8 bets,
// and three more digits in the count.
TEST(SlipSize, IsTheHeadingTheLinesOfEightBetsAndTheClosing) {
    // Nine bets split into eight on the first line, each pair joined by space, colon, space, and
    // the ninth bet alone.
    EXPECT_EQ(manyBetLines(9),
              (QStringList{"0000000 : 0000001 : 0000002 : 0000003 : 0000004 : 0000005 : 0000006 : 0000007",
                           "0000008"}));
    // 7000 bets fill 875 lines of eight, which is 874 more than the single line of 8 bets. A full
    // line holds 8 × 7 digits plus 7 separators of 3 bytes, 77 bytes, so 2 bytes of its 79 lie
    // outside the bets and separators.
    EXPECT_EQ(slipSize(7000) - slipSize(8), 874 * 79 + 3);
}

namespace {

// Each answer of the Save As dialog is refused with "导出失败！" and leaves every file of the program as it
// was.
void expectSaveAsRefused(const ProgramFolder& folder, Shell& shell, const Clock& clock,
                         const QStringList& choices) {
    std::map<QString, QByteArray> before;
    // Snapshots every file that databasefiles::ownFilesOf reports for the folder, so any change
    // made by a refused save shows up as a byte difference.
    for (const QString& own : databasefiles::ownFilesOf(folder)) before[own] = contentOf(own);
    for (const QString& chosen : choices) {
        SCOPED_TRACE(chosen.toStdString());
        ScriptedDialogs messages;
        // Each choice gets its own scripted dialogs, so the texts check sees only that attempt:
        // the dialog's empty entry, then the failure message.
        messages.answerSaveAs(chosen);
        EXPECT_FALSE(SlipCommands(folder, messages, shell, clock).saveSlip(betsOf(kNineBets), kQxc));
        EXPECT_EQ(messages.texts(), (QStringList{QString(), "导出失败！"}));
        // The comparison is made with == inside EXPECT_TRUE, so a mismatch prints the path rather
        // than the file's bytes.
        for (const auto& [own, bytes] : before) EXPECT_TRUE(contentOf(own) == bytes) << own.toStdString();
    }
}

}  // namespace

TEST_F(SlipCommandsTest, PrintWritesTheSlipIntoANewPrintFolderAndOpensIt) {
    // Two draws of kQxc and one under 230 with a higher issue. The slip's issue is the newest kQxc
    // issue plus one, 2026030 + 1 = 2026031, and the draw under 230 does not count.
    program.addDraw(kQxc, 2026030, QStringLiteral("1234567"));
    program.addDraw(kQxc, 2026029, QStringLiteral("7654321"));
    program.addDraw(230, 2026099, QStringLiteral("1111111"));
    // The print folder does not exist yet, so printSlip has to make it.
    ASSERT_FALSE(QDir(inProgram(QStringLiteral("print"))).exists());

    EXPECT_TRUE(commands().printSlip(betsOf(kNineBets), kQxc));

    const QString path = inProgram(QStringLiteral("print/七星彩投注单.txt"));
    EXPECT_EQ(
        contentOf(path),
        expectedSlip(QStringLiteral("2026031"),
                     {QStringLiteral("0147258 : 0147259 : 0147268 : 0147269 : 0147358 : 0147359 : 0147368 : "
                                     "0147369"),
                      QStringLiteral("0148258")},
                     9));
    // The shell is asked to open exactly the written file, once, and no dialog or message is shown
    // on success.
    EXPECT_EQ(shell.opened, QStringList{path});
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(SlipCommandsTest, SecondPrintReplacesTheFirst) {
    commands().printSlip(betsOf(kNineBets), kQxc);
    // The second print writes over the same file name. With no draws stored the issue is empty,
    // and the shell is asked to open the file both times.
    commands().printSlip(betsOf({QStringLiteral("9999999")}), kQxc);
    EXPECT_EQ(contentOf(inProgram(QStringLiteral("print/七星彩投注单.txt"))),
              expectedSlip(QString(), {QStringLiteral("9999999")}, 1));
    EXPECT_EQ(shell.opened.size(), 2);
}

TEST_F(SlipCommandsWithoutDatabase, PrintWithoutDatabaseLeavesTheIssueEmpty) {
    // With no database there is no draw to read, yet printing still succeeds, only with an empty
    // issue.
    EXPECT_TRUE(commands().printSlip(betsOf({QStringLiteral("0123456")}), kQxc));
    EXPECT_EQ(contentOf(inProgram(QStringLiteral("print/七星彩投注单.txt"))),
              expectedSlip(QString(), {QStringLiteral("0123456")}, 1));
}

TEST_F(SlipCommandsTest, EmptyListIsRefusedByBothCommands) {
    // An old print slip is set up beforehand, so the test can show that the refusal touches
    // nothing.
    ASSERT_TRUE(QDir(program.path()).mkdir(QStringLiteral("print")));
    const QString printPath = inProgram(QStringLiteral("print/七星彩投注单.txt"));
    writeFile(printPath, "old slip");

    EXPECT_FALSE(commands().printSlip(betsOf({}), kQxc));
    EXPECT_FALSE(commands().saveSlip(betsOf({}), kQxc));

    // Each command shows the same message once, under the program's title, before any file, folder
    // or row is made.
    EXPECT_EQ(dialogs.texts(), (QStringList{"请选择投注号码！", "请选择投注号码！"}));
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("Tavrex(排列7)"));
    EXPECT_EQ(contentOf(printPath), QByteArray("old slip"));
    EXPECT_TRUE(shell.opened.isEmpty());
    EXPECT_FALSE(QDir(inProgram(QStringLiteral("output"))).exists());
    EXPECT_EQ(savedRows(), 0);
}

TEST_F(SlipCommandsTest, UnwritablePrintSlipIsReportedAndNotOpened) {
    // A folder where the slip file should be: the file cannot be replaced.
    ASSERT_TRUE(QDir(program.path()).mkpath(QStringLiteral("print/七星彩投注单.txt")));
    // A folder cannot be replaced by a file, so the print reports the failure and opens nothing.
    EXPECT_FALSE(commands().printSlip(betsOf(kNineBets), kQxc));
    EXPECT_EQ(dialogs.texts(), QStringList{"写入投注单失败！"});
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("Tavrex(排列7)"));
    EXPECT_TRUE(shell.opened.isEmpty());
}

TEST_F(SlipCommandsTest, UnmakablePrintFolderIsReportedAndNotOpened) {
    // A plain file named print stops the folder from being made, and this is reported just like a
    // failed write.
    writeFile(inProgram(QStringLiteral("print")), "a file, not a folder");
    EXPECT_FALSE(commands().printSlip(betsOf(kNineBets), kQxc));
    EXPECT_EQ(dialogs.texts(), QStringList{"写入投注单失败！"});
    EXPECT_TRUE(shell.opened.isEmpty());
}

TEST_F(SlipCommandsTest, SaveWritesTheDatedFileTheCopyAndTheRow) {
    program.addDraw(kQxc, 2026030, QStringLiteral("1234567"));
    const QString chosen = inProgram(QStringLiteral("mine.txt"));
    // The chosen path lies in the program folder next to the database, but under a name that is
    // not one of the program's files.
    dialogs.answerSaveAs(chosen);

    EXPECT_TRUE(commands().saveSlip(betsOf(kNineBets), kQxc));

    const QByteArray slip = contentOf(datedPath());
    // The dated file holds the slip with issue 2026031 from the single draw, with eight bets on
    // the first line and the ninth on the second.
    EXPECT_EQ(slip, expectedSlip(QStringLiteral("2026031"),
                                 {kNineBets.mid(0, 8).join(QStringLiteral(" : ")), kNineBets[8]}, 9));
    EXPECT_EQ(contentOf(chosen), slip);
    // The row is named after the chosen file's base name and the day. Its Number is the bets
    // joined by commas, with one more comma at the end.
    EXPECT_EQ(program.count(QStringLiteral("SELECT count(*) FROM tbsave WHERE tbdate = ? AND Number = ?"),
                            {QStringLiteral("mine-2026-3-5"), kNineBets.join(QLatin1Char(',')) + ","}),
              1);
    // The first entry is the Save As dialog, whose title, filter and default suffix are checked
    // below; the success message follows it.
    EXPECT_EQ(dialogs.texts(), (QStringList{QString(), "导出成功！"}));
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("另存为"));
    EXPECT_EQ(dialogs.lastFilter, QStringLiteral("TXT格式文件(*.txt)"));
    EXPECT_EQ(dialogs.lastSuffix, QStringLiteral("txt"));
}

TEST_F(SlipCommandsTest, DatedFileIsNamedByTheDayWithoutLeadingZeros) {
    const SlipCommands slips = commands();
    // Month and day go into the name without zero padding, so month 3 gives _3 and month 12 gives
    // _12; the print path carries no day at all.
    EXPECT_EQ(slips.datedFilePath(QDate(2026, 3, 5)), datedPath());
    EXPECT_EQ(slips.datedFilePath(QDate(2026, 12, 25)),
              inProgram(QStringLiteral("output/Tavrex投注单2026_12_25.txt")));
    EXPECT_EQ(slips.printFilePath(), inProgram(QStringLiteral("print/七星彩投注单.txt")));
}

TEST(SlipName, IsTheFileNameUpToItsFirstDotAndTheDay) {
    const QDate day(2026, 3, 5);
    const std::vector<std::pair<QString, QString>> cases = {
        {"/home/u/slips/mine.txt", "mine-2026-3-5"},
        {"/home/u/slips/week.12.txt", "week-2026-3-5"},
        {"/home/u/my.slips/plain", "plain-2026-3-5"},
        {"/home/u/周六.txt", "周六-2026-3-5"},
    };
    // The name is cut at the first dot of the file name only, never of the folders: week.12.txt
    // gives week, and plain, which has no dot, stays whole.
    for (const auto& [path, name] : cases)
        EXPECT_EQ(SlipCommands::savedSlipName(path, day), name) << path.toStdString();
    EXPECT_EQ(SlipCommands::savedSlipName("/x/a.txt", QDate(2026, 11, 30)), QStringLiteral("a-2026-11-30"));
}

TEST_F(SlipCommandsTest, CancelledDialogKeepsOnlyTheDatedFile) {
    // An empty answer stands for a cancelled dialog.
    dialogs.answerSaveAs(std::nullopt);
    EXPECT_FALSE(commands().saveSlip(betsOf(kNineBets), kQxc));
    // The dated file is written before the dialog, so a cancel keeps it. No row is added, and no
    // message follows the dialog.
    EXPECT_TRUE(QFile::exists(datedPath()));
    EXPECT_EQ(savedRows(), 0);
    EXPECT_EQ(dialogs.texts(), QStringList{QString()});  // the dialog only, no message
}

TEST_F(SlipCommandsTest, TwoSavesUnderOneNameAddTwoRows) {
    const QString chosen = inProgram(QStringLiteral("mine.txt"));
    dialogs.answerSaveAs(chosen);
    // One answer is queued for each of the two saves below.
    dialogs.answerSaveAs(chosen);
    commands().saveSlip(betsOf(kNineBets), kQxc);
    commands().saveSlip(betsOf({QStringLiteral("9999999")}), kQxc);
    // Both saves add a row under the same name, with distinct ids, while the dated file and the
    // copy hold only the second slip.
    EXPECT_EQ(
        program.count(QStringLiteral("SELECT count(DISTINCT id) FROM tbsave WHERE tbdate = 'mine-2026-3-5'")),
        2);
    EXPECT_EQ(contentOf(datedPath()), expectedSlip(QString(), {QStringLiteral("9999999")}, 1));
    EXPECT_EQ(contentOf(chosen), contentOf(datedPath()));
}

TEST_F(SlipCommandsTest, CopyOntoTheDatedFileItselfKeepsIt) {
    // The dated file itself is chosen as the copy's target. The save succeeds, the file keeps the
    // whole slip, and the row's name is the dated file's base name plus the day.
    dialogs.answerSaveAs(datedPath());
    EXPECT_TRUE(commands().saveSlip(betsOf(kNineBets), kQxc));
    EXPECT_EQ(contentOf(datedPath()),
              expectedSlip(QString(), {kNineBets.mid(0, 8).join(QStringLiteral(" : ")), kNineBets[8]}, 9));
    EXPECT_EQ(program.count(QStringLiteral("SELECT count(*) FROM tbsave WHERE tbdate = ?"),
                            {QStringLiteral("Tavrex投注单2026_3_5-2026-3-5")}),
              1);
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("导出成功！"));
}

TEST_F(SlipCommandsTest, UnwritableDatedFileStopsTheSave) {
    // A plain file named output stops the dated slip from being written. The save therefore fails
    // before its dialog is shown and adds no row.
    writeFile(inProgram(QStringLiteral("output")), "a file, not a folder");
    EXPECT_FALSE(commands().saveSlip(betsOf(kNineBets), kQxc));
    EXPECT_EQ(dialogs.texts(), QStringList{"导出失败！"});  // no dialog either
    EXPECT_EQ(savedRows(), 0);
}

TEST_F(SlipCommandsTest, FailedCopyStopsBeforeTheRow) {
    // The copy cannot be made in a folder that does not exist. The dated file written before it is
    // gone afterwards, and no row is added.
    dialogs.answerSaveAs(inProgram(QStringLiteral("no such folder/mine.txt")));
    EXPECT_FALSE(commands().saveSlip(betsOf(kNineBets), kQxc));
    EXPECT_FALSE(QFile::exists(datedPath()));
    EXPECT_EQ(savedRows(), 0);
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("导出失败！"));
}

TEST_F(SlipCommandsWithoutDatabase, SaveWithoutDatabaseWritesNeitherFile) {
    const QString chosen = inProgram(QStringLiteral("mine.txt"));
    dialogs.answerSaveAs(chosen);
    // Without a database nothing is written: neither file is made, and the database file is not
    // created either.
    EXPECT_FALSE(commands().saveSlip(betsOf(kNineBets), kQxc));
    EXPECT_FALSE(QFile::exists(chosen));
    EXPECT_FALSE(QFile::exists(datedPath()));
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("导出失败！"));
    EXPECT_FALSE(QFile::exists(program.databasePath()));
}

TEST_F(SlipCommandsTest, BetHoldingTheSeparatorSurvivesTheSavedSlip) {
    // Bets holding the comma separator, one of them made of seven commas, must come back unchanged
    // from the stored Number.
    const QStringList bets = {QStringLiteral("1,34567"), QStringLiteral("7654321"),
                              QStringLiteral(",,,,,,,")};
    dialogs.answerSaveAs(inProgram(QStringLiteral("odd.txt")));
    ASSERT_TRUE(commands().saveSlip(betsOf(bets), kQxc));
    const auto number = SavedSlips(program.databasePath()).findNumber(QStringLiteral("odd-2026-3-5"));
    ASSERT_TRUE(number);
    // A comma follows each bet: 1,34567, then 7654321, then the seven commas, so nine commas
    // follow 7654321.
    EXPECT_EQ(*number, QStringLiteral("1,34567,7654321,,,,,,,,,"));
    const std::vector<QString> loaded = SavedSlips::betsOf(*number);
    EXPECT_EQ(QStringList(loaded.begin(), loaded.end()), bets);
}

TEST_F(SlipCommandsTest, FailedPrintWriteKeepsTheOldSlipAndOpensNothing) {
    ASSERT_TRUE(QDir(program.path()).mkdir(QStringLiteral("print")));
    const QString printPath = inProgram(QStringLiteral("print/七星彩投注单.txt"));
    // Each failing write starts again from the old slip. Fresh dialogs and a fresh shell let each
    // case's messages and opens be counted on their own.
    for (const FailingWrite& failing : kFailingWrites) {
        SCOPED_TRACE(failing.name);
        writeFile(printPath, "old slip");
        ScriptedDialogs messages;
        RecordingShell viewer;
        bool printed = true;
        {
            // The limit holds only inside this block, so the checks below and the next case's
            // setup write freely.
            const FileSizeLimit fullDisk(limitFor(failing));
            printed = SlipCommands(program.folder(), messages, viewer, clock)
                          .printSlip(manyBets(failing.bets), kQxc);
        }
        EXPECT_FALSE(printed);
        EXPECT_EQ(contentOf(printPath).toStdString(), "old slip");
        EXPECT_EQ(messages.texts(), QStringList{"写入投注单失败！"});
        EXPECT_TRUE(viewer.opened.isEmpty());
        // Hidden files are listed too, so a temporary or backup file left beside the slip would
        // push the count above one.
        EXPECT_EQ(QDir(inProgram(QStringLiteral("print"))).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
}

TEST_F(SlipCommandsTest, FailedDatedWriteKeepsTheOldFileAndStopsTheSave) {
    ASSERT_TRUE(QDir(program.path()).mkdir(QStringLiteral("output")));
    for (const FailingWrite& failing : kFailingWrites) {
        SCOPED_TRACE(failing.name);
        writeFile(datedPath(), "old slip");
        ScriptedDialogs messages;
        bool saved = true;
        {
            const FileSizeLimit fullDisk(limitFor(failing));
            // The dated slip is the first thing a save writes, so the limit stops it before the
            // Save As dialog and before any row.
            saved =
                SlipCommands(program.folder(), messages, shell, clock).saveSlip(manyBets(failing.bets), kQxc);
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(contentOf(datedPath()).toStdString(), "old slip");
        EXPECT_EQ(messages.texts(), QStringList{"导出失败！"});  // no Save As dialog either
        EXPECT_EQ(savedRows(), 0);
    }
}

TEST_F(SlipCommandsTest, FailedCopyKeepsTheChosenFileAndAddsNoRow) {
    const QString chosen = inProgram(QStringLiteral("mine.txt"));
    for (const FailingWrite& failing : kFailingWrites) {
        SCOPED_TRACE(failing.name);
        writeFile(chosen, "old copy");
        ScriptedDialogs messages;
        messages.answerSaveAs(chosen);
        std::optional<FileSizeLimit> fullDisk;
        // The limit starts only when the dialog is answered, after the dated slip has been written
        // in full, so only the copy to the chosen file meets it.
        messages.onSaveAs = [&] { fullDisk.emplace(limitFor(failing)); };
        const bool saved =
            SlipCommands(program.folder(), messages, shell, clock).saveSlip(manyBets(failing.bets), kQxc);
        fullDisk.reset();
        EXPECT_FALSE(saved);
        EXPECT_EQ(contentOf(chosen).toStdString(), "old copy");
        // The dated file did not exist before this test, so after the failed copy it must be gone
        // again.
        EXPECT_FALSE(QFile::exists(datedPath()));
        EXPECT_EQ(messages.texts(), (QStringList{QString(), "导出失败！"}));
        EXPECT_EQ(savedRows(), 0);
    }
}

TEST_F(SlipCommandsTest, SaveAsNeverReplacesTheProgramsOwnFiles) {
    // These program files exist on disk, so a save landing on any of them would change bytes that
    // the snapshot compares.
    writeFile(program.folder().settingsPath(), "[Web]\r\nWebSiteAddress=x\r\n");
    writeFile(program.folder().helpPath(), "help");
    writeFile(program.folder().executablePath(), "program");
    writeFile(program.folder().iconPath(), "icon");
    ASSERT_TRUE(QDir(program.path()).mkdir(QStringLiteral("print")));
    const QTemporaryDir elsewhere;
    const QString linkToDatabase = QDir(elsewhere.path()).filePath(QStringLiteral("slip.txt"));
    const QString linkToIcon = QDir(elsewhere.path()).filePath(QStringLiteral("picture.txt"));
    const QString linkToFolder = QDir(elsewhere.path()).filePath(QStringLiteral("program"));
    // Links outside the program folder lead to the database, the icon and the folder itself.
    // Refusal must therefore go by the file reached, not by the path typed.
    ASSERT_TRUE(QFile::link(program.databasePath(), linkToDatabase));
    ASSERT_TRUE(QFile::link(program.folder().iconPath(), linkToIcon));
    ASSERT_TRUE(QFile::link(program.path(), linkToFolder));
    // The database's side files and the save's journal exist only while they are written: their names
    // are the program's all the same.
    const QStringList whileWriting = {"mstdgkcj.dll-journal", "mstdgkcj.dll-wal", "mstdgkcj.dll-shm",
                                      "tavrex-save.journal", "tavrex-save.journal.new"};

    // The choices name program files by their own paths, through .. out of print/, through file
    // links and through the folder link.
    QStringList choices = {
        program.databasePath(),
        program.folder().settingsPath(),
        program.folder().helpPath(),
        program.folder().executablePath(),
        program.folder().iconPath(),
        inProgram(QStringLiteral("print/../mstdgkcj.dll")),
        inProgram(QStringLiteral("print/../mstdgkcj.dll-journal")),
        linkToDatabase,
        linkToIcon,
        QDir(linkToFolder).filePath(QStringLiteral("tavrex.ini")),
        QDir(linkToFolder).filePath(QStringLiteral("mstdgkcj.dll-wal")),
    };
    // Names that exist only while a write is under way are added as choices in the program folder.
    for (const QString& name : whileWriting) choices << inProgram(name);
    expectSaveAsRefused(program.folder(), shell, clock, choices);
    EXPECT_EQ(savedRows(), 0);
    EXPECT_FALSE(QFile::exists(datedPath()));
    // The refused saves must leave none of those transient names behind.
    for (const QString& name : whileWriting)
        EXPECT_FALSE(QFile::exists(inProgram(name))) << name.toStdString();

    // A help file not installed is still the program's: no slip takes its name.
    ASSERT_TRUE(QFile::remove(program.folder().helpPath()));
    // The help file is now absent. Choosing its path is still refused, and the file is not
    // created.
    dialogs.answerSaveAs(program.folder().helpPath());
    EXPECT_FALSE(commands().saveSlip(betsOf(kNineBets), kQxc));
    EXPECT_FALSE(QFile::exists(program.folder().helpPath()));
}

// The same files reached under other names: a second mount of the program folder and a hard link. Every
// such answer is refused before anything is written, and a file not there yet counts as the program's.
TEST_F(SlipCommandsTest, SaveAsThroughAnotherMountOrAHardLinkWritesNothing) {
    program.addDraw(kQxc, 2026030, QStringLiteral("1234567"));
    writeFile(program.folder().settingsPath(), "[Web]\r\nWebSiteAddress=x\r\n");
    writeFile(program.folder().executablePath(), "program");
    const QTemporaryDir mountPoint;
    const TestMount secondWay = TestMount::bind(program.path(), mountPoint.path());
    // A bind mount may be refused where the tests run; the test is then skipped rather than
    // failed.
    if (!secondWay) GTEST_SKIP() << secondWay.reason();
    const QTemporaryDir elsewhere;
    const QString hardLink = underFolder(elsewhere.path(), QStringLiteral("slip.txt"));
    // A hard link to the database outside the program folder, made with the POSIX call because
    // QFile::link makes symbolic links.
    ASSERT_EQ(::link(QFile::encodeName(program.databasePath()).constData(),
                     QFile::encodeName(hardLink).constData()),
              0);
    expectSaveAsRefused(program.folder(), shell, clock,
                        {
                            underFolder(mountPoint.path(), QStringLiteral("mstdgkcj.dll")),
                            underFolder(mountPoint.path(), QStringLiteral("tavrex.ini")),
                            underFolder(mountPoint.path(), QStringLiteral("tavrex")),
                            underFolder(mountPoint.path(), QStringLiteral("help.chm")),  // not installed
                            underFolder(mountPoint.path(), QStringLiteral("print/../mstdgkcj.dll")),
                            underFolder(mountPoint.path(), QStringLiteral("mstdgkcj.dll-journal")),
                            underFolder(mountPoint.path(), QStringLiteral("tavrex.png")),  // not installed
                            underFolder(mountPoint.path(), QStringLiteral("tavrex-save.journal")),
                            hardLink,
                        });
    // Files that were absent before, whether help, icon or transient names, are still absent after
    // all the refusals.
    for (const QString& notThere :
         {program.folder().helpPath(), program.folder().iconPath(),
          program.databasePath() + QStringLiteral("-journal"), program.folder().saveJournalPath()})
        EXPECT_FALSE(QFile::exists(notThere)) << notThere.toStdString();
    // lishi still counts the one row it had after the draw added at the start.
    EXPECT_EQ(program.count(QStringLiteral("SELECT count(*) FROM lishi")), 1);
    EXPECT_EQ(savedRows(), 0);
    EXPECT_FALSE(QFile::exists(datedPath()));
}

// A link standing at the print file is followed only to a file in print/ that is none of the program's.
TEST_F(SlipCommandsTest, PrintNeverWritesThroughALinkOutOfThePrintFolder) {
    const QTemporaryDir mountPoint;
    // Here a failed bind mount does not skip the test; only the mount target below depends on it.
    const TestMount secondWay = TestMount::bind(program.path(), mountPoint.path());
    const QTemporaryDir elsewhere;
    const QString outside = underFolder(elsewhere.path(), QStringLiteral("notes.txt"));
    writeFile(outside, "the user's notes");
    ASSERT_TRUE(QDir(program.path()).mkdir(QStringLiteral("print")));
    const QString printPath = inProgram(QStringLiteral("print/七星彩投注单.txt"));
    const QByteArray database = contentOf(program.databasePath());

    // The link targets are the database, a file of the user's outside, a program file reached
    // through .., a file outside that does not exist yet, and, with the mount, the database under
    // a second path.
    QStringList targets = {program.databasePath(), outside, inProgram(QStringLiteral("print/../tavrex.ini")),
                           underFolder(elsewhere.path(), QStringLiteral("new.txt"))};
    if (secondWay) targets << underFolder(mountPoint.path(), QStringLiteral("mstdgkcj.dll"));
    for (const QString& target : targets) {
        SCOPED_TRACE(target.toStdString());
        // Each case removes the previous link and puts a new one at the print file's name.
        QFile::remove(printPath);
        ASSERT_TRUE(QFile::link(target, printPath));
        ScriptedDialogs messages;
        RecordingShell viewer;
        EXPECT_FALSE(
            SlipCommands(program.folder(), messages, viewer, clock).printSlip(betsOf(kNineBets), kQxc));
        EXPECT_EQ(messages.texts(), QStringList{"写入投注单失败！"});
        EXPECT_TRUE(viewer.opened.isEmpty());
        // The refused print leaves the link in place instead of replacing it with a regular file.
        EXPECT_TRUE(QFileInfo(printPath).isSymLink());
    }
    EXPECT_EQ(contentOf(program.databasePath()), database);
    EXPECT_EQ(contentOf(outside), QByteArray("the user's notes"));
    // The settings file was never written, so the link through print/.. made nothing there either.
    EXPECT_FALSE(QFile::exists(program.folder().settingsPath()));
    EXPECT_FALSE(QFile::exists(underFolder(elsewhere.path(), QStringLiteral("new.txt"))));

    // Within print/ a link is the user's to make.
    const QString inPrint = inProgram(QStringLiteral("print/today.txt"));
    QFile::remove(printPath);
    // A link to a file inside print/ that does not exist yet is followed, and the slip lands in
    // that file.
    ASSERT_TRUE(QFile::link(inPrint, printPath));
    EXPECT_TRUE(commands().printSlip(betsOf({QStringLiteral("9999999")}), kQxc));
    EXPECT_EQ(contentOf(inPrint), expectedSlip(QString(), {QStringLiteral("9999999")}, 1));
}

// A link at the dated slip's name is refused wherever it leads, before the dialog: nothing is written
// through it, and it stays as it was.
TEST_F(SlipCommandsTest, SaveRefusesALinkAtTheDatedSlipsName) {
    writeFile(program.folder().settingsPath(), "[Web]\r\nWebSiteAddress=x\r\n");
    ASSERT_TRUE(QDir(program.path()).mkdir(QStringLiteral("output")));
    const QTemporaryDir elsewhere;
    const QString notes = underFolder(elsewhere.path(), QStringLiteral("notes.txt"));
    // An older file beside the dated name in output/ must survive as well.
    const QString besideIt = inProgram(QStringLiteral("output/older.txt"));
    const QString dangling = underFolder(elsewhere.path(), QStringLiteral("none.txt"));
    const QString chosen = underFolder(elsewhere.path(), QStringLiteral("mine.txt"));
    // The expected bytes of every file a link may lead to. The database and settings bytes are
    // read from disk, while the notes and the older slip, written just below, are given directly.
    const std::map<QString, QByteArray> files = {
        {notes, "my notes"},
        {besideIt, "an older slip"},
        {program.folder().settingsPath(), contentOf(program.folder().settingsPath())},
        {program.databasePath(), contentOf(program.databasePath())}};
    writeFile(notes, "my notes");
    writeFile(besideIt, "an older slip");

    // The dangling target comes first, then every file of the map, each tried in turn as the
    // link's target.
    QStringList targets = {dangling};
    for (const auto& [path, bytes] : files) targets << path;
    for (const QString& target : targets) {
        SCOPED_TRACE(target.toStdString());
        QFile::remove(datedPath());
        ASSERT_TRUE(QFile::link(target, datedPath()));
        ScriptedDialogs messages;
        messages.answerSaveAs(chosen);
        EXPECT_FALSE(
            SlipCommands(program.folder(), messages, shell, clock).saveSlip(betsOf(kNineBets), kQxc));
        // Only the failure message appears, because the link is found before the Save As dialog is
        // shown.
        EXPECT_EQ(messages.texts(), QStringList{"导出失败！"});
        EXPECT_EQ(QFileInfo(datedPath()).symLinkTarget(), target);
        for (const auto& [path, bytes] : files) EXPECT_TRUE(contentOf(path) == bytes) << path.toStdString();
        EXPECT_FALSE(QFile::exists(dangling));
        EXPECT_FALSE(QFile::exists(chosen));
        // output/ holds exactly the older file and the link, so no temporary file was left.
        EXPECT_EQ(everyName(inProgram(QStringLiteral("output"))),
                  (QStringList{QStringLiteral("older.txt"), QStringLiteral("Tavrex投注单2026_3_5.txt")}));
    }
    EXPECT_EQ(savedRows(), 0);
}

// The slip folders themselves may lead to folders of the user's: both commands write there, and a second
// save replaces the dated slip in that folder.
TEST_F(SlipCommandsTest, SlipFoldersMayBeLinksToFoldersOfTheUsers) {
    const QTemporaryDir slips;
    // Two folders of the user's are linked in as output/ and print/ before any command runs.
    ASSERT_TRUE(QDir(slips.path()).mkdir(QStringLiteral("saved")) &&
                QDir(slips.path()).mkdir(QStringLiteral("printed")));
    ASSERT_TRUE(
        QFile::link(underFolder(slips.path(), QStringLiteral("saved")), inProgram(QStringLiteral("output"))));
    ASSERT_TRUE(QFile::link(underFolder(slips.path(), QStringLiteral("printed")),
                            inProgram(QStringLiteral("print"))));

    EXPECT_TRUE(commands().printSlip(betsOf(kNineBets), kQxc));
    EXPECT_EQ(contentOf(underFolder(slips.path(), QStringLiteral("printed/七星彩投注单.txt"))),
              nineBetSlip());
    // The shell is given the program's print path, not the resolved path in the user's folder.
    EXPECT_EQ(shell.opened, QStringList{inProgram(QStringLiteral("print/七星彩投注单.txt"))});

    const QTemporaryDir mine;
    const QString chosen = underFolder(mine.path(), QStringLiteral("mine.txt"));
    dialogs.answerSaveAs(chosen);
    dialogs.answerSaveAs(chosen);
    EXPECT_TRUE(commands().saveSlip(betsOf({QStringLiteral("1111111")}), kQxc));
    EXPECT_TRUE(commands().saveSlip(betsOf(kNineBets), kQxc));
    const QString saved = underFolder(slips.path(), QStringLiteral("saved"));
    EXPECT_EQ(contentOf(underFolder(saved, QStringLiteral("Tavrex投注单2026_3_5.txt"))), nineBetSlip());
    EXPECT_EQ(contentOf(chosen), nineBetSlip());
    // The second save replaced the dated slip in the linked folder instead of adding a file beside
    // it, while each save added its own row.
    EXPECT_EQ(everyName(saved), QStringList{QStringLiteral("Tavrex投注单2026_3_5.txt")});
    EXPECT_EQ(savedRows(), 2);
    // output/ is still a link afterwards, so the save wrote through it and did not replace it.
    EXPECT_TRUE(QFileInfo(inProgram(QStringLiteral("output"))).isSymLink());
}

// A reader holding the database while the row is committed: the insert goes through, the commit finds the
// reader and gives up when the busy timeout runs out. Both files are put back.
TEST_F(SlipCommandsTest, CommitThatFailsAfterTheFilesWerePlacedPutsBothBack) {
    ASSERT_TRUE(QDir(program.path()).mkdir(QStringLiteral("output")));
    writeFile(datedPath(), "old slip");
    const QTemporaryDir mine;
    const QString chosen = underFolder(mine.path(), QStringLiteral("mine.txt"));
    writeFile(chosen, "old copy");
    // An earlier row is stored first, so a later count of one shows that the save's own row was
    // not kept.
    program.exec(
        QStringLiteral("INSERT INTO tbsave (tbdate, Number) VALUES ('earlier-2026-3-4', '1111111,')"));
    ScopedConnection reader(QStringLiteral("QSQLITE"), QStringLiteral("reader-"));
    reader.connection().setDatabaseName(program.databasePath());
    ASSERT_TRUE(reader.connection().open());
    QSqlQuery transaction(reader.connection());
    // An open transaction with a read still stepping keeps a shared lock on the database until the
    // finish and COMMIT below.
    ASSERT_TRUE(transaction.exec(QStringLiteral("BEGIN")));
    QSqlQuery reading(reader.connection());
    reading.setForwardOnly(true);
    ASSERT_TRUE(reading.exec(QStringLiteral("SELECT tbdate FROM tbsave")) && reading.next());

    dialogs.answerSaveAs(chosen);
    EXPECT_FALSE(commands().saveSlip(betsOf(kNineBets), kQxc));
    // The lock is released only after the save has returned, so the save met it throughout.
    reading.finish();
    transaction.exec(QStringLiteral("COMMIT"));

    EXPECT_EQ(dialogs.texts(), (QStringList{QString(), "导出失败！"}));
    EXPECT_EQ(contentOf(datedPath()).toStdString(), "old slip");
    EXPECT_EQ(contentOf(chosen).toStdString(), "old copy");
    EXPECT_EQ(savedRows(), 1);
    EXPECT_EQ(everyName(mine.path()), QStringList{QStringLiteral("mine.txt")});
    EXPECT_EQ(everyName(inProgram(QStringLiteral("output"))),
              QStringList{QStringLiteral("Tavrex投注单2026_3_5.txt")});
    // No journal, backup or temporary file is left in any of the three folders.
    EXPECT_EQ(everyName(program.path()),
              (QStringList{QStringLiteral("mstdgkcj.dll"), QStringLiteral("output")}));
}

// While a save waits in its dialog, a second instance's start leaves it alone, and the second instance's
// own save is refused rather than mixed into it.
TEST_F(SlipCommandsTest, SaveInProgressIsLeftAloneByAnotherInstance) {
    const QString chosen = inProgram(QStringLiteral("mine.txt"));
    const QString other = inProgram(QStringLiteral("other.txt"));
    dialogs.answerSaveAs(chosen);
    ScriptedDialogs secondDialogs;
    secondDialogs.answerSaveAs(other);
    FileReplacement::Recovery secondStart = FileReplacement::Recovery::Clean;
    bool savedByTheSecond = true;
    // Runs while the first save sits in its Save As dialog: a second instance's start-up recovery,
    // then a whole save of its own.
    dialogs.onSaveAs = [&] {
        secondStart = SlipCommands::recoverInterruptedSave(program.folder());
        savedByTheSecond = SlipCommands(program.folder(), secondDialogs, shell, clock)
                               .saveSlip(betsOf({QStringLiteral("1111111")}), kQxc);
    };
    EXPECT_TRUE(commands().saveSlip(betsOf(kNineBets), kQxc));
    // The second instance's recovery reports Busy and its save fails before any dialog. The first
    // save finishes and keeps only its own slip and row.
    EXPECT_EQ(secondStart, FileReplacement::Recovery::Busy);
    EXPECT_FALSE(savedByTheSecond);
    EXPECT_EQ(secondDialogs.texts(), QStringList{"导出失败！"});
    EXPECT_EQ(dialogs.texts(), (QStringList{QString(), "导出成功！"}));
    EXPECT_EQ(contentOf(datedPath()), nineBetSlip());
    EXPECT_EQ(contentOf(chosen), nineBetSlip());
    EXPECT_FALSE(QFile::exists(other));
    EXPECT_EQ(savedRows(), 1);
}

namespace {

// Selects how the row store is made to fail in the whole-save test below.
enum class RowFault { Missing, Locked, ReadOnly, FullDisk };

struct RowFaultCase {
    const char* name;
    RowFault fault;
};

// Leaves about `bytes` free on the file system of the folder.
void fillLeaving(const QString& folder, qint64 bytes) {
    struct statvfs space {};
    ASSERT_EQ(::statvfs(QFile::encodeName(folder).constData(), &space), 0);
    // f_bavail counts the blocks free to unprivileged users and f_frsize is the block size in
    // bytes, so free is the space this process can fill.
    const qint64 free = qint64(space.f_bavail) * qint64(space.f_frsize);
    ASSERT_GT(free, bytes);
    QFile filler(QDir(folder).filePath(QStringLiteral("filler")));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    // Fills the space with one write of free − bytes: with 10 MiB free and bytes at 1 MiB, the
    // filler takes 9 MiB, held in memory as one buffer.
    ASSERT_EQ(filler.write(QByteArray(free - bytes, 'x')), free - bytes);
}

}  // namespace

// When the saved-slip row cannot be stored, the save leaves everything as it was: the chosen file and the
// dated file keep their old bytes, no temporary file is left, and the failure is shown.
TEST(SlipSaveAsAWhole, RowThatCannotBeStoredLeavesBothFilesAsTheyWere) {
    const RowFaultCase cases[] = {{"database missing", RowFault::Missing},
                                  {"database locked by another writer", RowFault::Locked},
                                  {"database on a read-only mount", RowFault::ReadOnly},
                                  {"file system full", RowFault::FullDisk}};
    // 5000 bets make a slip of about 625 lines of 79 bytes, far beyond QFile's 16 KiB write
    // buffer, so the file is written in several blocks.
    const SlipBets bets = manyBets(5000);
    for (const RowFaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TempProgramFolder made;
        // The full disk is a small file system of its own holding the program folder.
        const QTemporaryDir small;
        std::optional<TestMount> mounted;
        if (c.fault == RowFault::FullDisk) {
            // If the small file system cannot be made, GTEST_SKIP returns from the whole test, so
            // the cases after this one are not run either.
            mounted.emplace(TestMount::smallFileSystem(small.path(), 512));
            if (!*mounted) GTEST_SKIP() << mounted->reason();
            // The database made for the case is copied into the folder on the small file system,
            // so that folder starts with the same database.
            ASSERT_TRUE(QFile::copy(made.databasePath(), ProgramFolder(small.path()).databasePath()));
        }
        const ProgramFolder folder =
            c.fault == RowFault::FullDisk ? ProgramFolder(small.path()) : made.folder();
        ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("output")));
        const QString dated = QDir(folder.path()).filePath(QStringLiteral("output/Tavrex投注单2026_3_5.txt"));
        writeFile(dated, "old slip");
        const QTemporaryDir mine;
        const QString chosen = QDir(mine.path()).filePath(QStringLiteral("mine.txt"));
        writeFile(chosen, "old copy");

        std::optional<TestMount> readOnly;
        ScopedConnection other(QStringLiteral("QSQLITE"), QStringLiteral("other-"));
        switch (c.fault) {
            case RowFault::Missing:
                ASSERT_TRUE(QFile::remove(folder.databasePath()));
                break;
            case RowFault::Locked:
                other.connection().setDatabaseName(folder.databasePath());
                ASSERT_TRUE(other.connection().open());
                // BEGIN IMMEDIATE takes the write lock at once, so the save finds another writer
                // and cannot store its row.
                ASSERT_TRUE(QSqlQuery(other.connection()).exec(QStringLiteral("BEGIN IMMEDIATE")));
                break;
            case RowFault::ReadOnly:
                // The database file is bind-mounted onto itself read-only, so it can be read but
                // not written.
                readOnly.emplace(TestMount::bind(folder.databasePath(), folder.databasePath(), true));
                if (!*readOnly) GTEST_SKIP() << readOnly->reason();
                break;
            case RowFault::FullDisk:
                // Room for the dated slip beside its old bytes, not for the row as well.
                fillLeaving(folder.path(), slipSize(bets.count) + 16 * 1024);
                break;
        }
        // The listing of output/ taken before the save, used to show afterwards that no temporary
        // file was left.
        const QStringList outputBefore = everyName(QDir(folder.path()).filePath(QStringLiteral("output")));

        ScriptedDialogs messages;
        RecordingShell viewer;
        FixedClock clock{kMoment};
        messages.answerSaveAs(chosen);
        EXPECT_FALSE(SlipCommands(folder, messages, viewer, clock).saveSlip(bets, kQxc));
        EXPECT_EQ(messages.texts(), (QStringList{QString(), "导出失败！"}));
        EXPECT_TRUE(contentOf(chosen) == "old copy")
            << "the chosen file holds " << contentOf(chosen).size() << " bytes";
        EXPECT_TRUE(contentOf(dated) == "old slip")
            << "the dated file holds " << contentOf(dated).size() << " bytes";
        EXPECT_EQ(everyName(mine.path()), QStringList{QStringLiteral("mine.txt")});
        EXPECT_EQ(everyName(QDir(folder.path()).filePath(QStringLiteral("output"))), outputBefore);
        // Releases the other writer's lock and the read-only mount, so that the row count below
        // can open the database.
        if (c.fault == RowFault::Locked) QSqlQuery(other.connection()).exec(QStringLiteral("ROLLBACK"));
        readOnly.reset();
        // Except when the database was removed, tbsave still has no row, so no part of the failed
        // save's row was kept.
        if (c.fault != RowFault::Missing) {
            LocalDatabase db(folder.databasePath());
            QSqlQuery rows(db.connection());
            ASSERT_TRUE(rows.exec(QStringLiteral("SELECT count(*) FROM tbsave")) && rows.next());
            EXPECT_EQ(rows.value(0).toInt(), 0);
        }
    }
}

// The same save with room to spare replaces both files and stores the row.
TEST_F(SlipCommandsTest, SaveOverOldFilesReplacesBothAndLeavesNoTemporaryFile) {
    ASSERT_TRUE(QDir(program.path()).mkdir(QStringLiteral("output")));
    writeFile(datedPath(), "old slip");
    const QTemporaryDir mine;
    const QString chosen = QDir(mine.path()).filePath(QStringLiteral("mine.txt"));
    writeFile(chosen, "old copy");
    // Owner read-write plus group read, so the test can see whether the replaced copy keeps the
    // old file's permissions.
    ASSERT_TRUE(QFile::setPermissions(chosen, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    dialogs.answerSaveAs(chosen);
    EXPECT_TRUE(commands().saveSlip(betsOf(kNineBets), kQxc));
    const QByteArray slip =
        expectedSlip(QString(), {kNineBets.mid(0, 8).join(QStringLiteral(" : ")), kNineBets[8]}, 9);
    EXPECT_EQ(contentOf(datedPath()), slip);
    EXPECT_EQ(contentOf(chosen), slip);
    // The User bits are masked off because Qt reports them for the current user, who here is the
    // owner; what remains must equal the Owner and Group bits set above.
    EXPECT_EQ(QFileInfo(chosen).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    EXPECT_EQ(everyName(mine.path()), QStringList{QStringLiteral("mine.txt")});
    EXPECT_EQ(everyName(inProgram(QStringLiteral("output"))),
              QStringList{QStringLiteral("Tavrex投注单2026_3_5.txt")});
    EXPECT_EQ(savedRows(), 1);
}
