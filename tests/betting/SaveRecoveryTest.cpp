// What the start does with a save's journal: only one the user's own program could have written is acted
// on, only on a save's own hidden names, without ever waiting on what stands at its names or reading a huge
// one, and a file whose folder is away waits for it while other saves go on. And the order of the syncs a
// save needs to survive a power cut, seen in its calls.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <optional>

#include "Mounts.h"
#include "SaveScene.h"
#include "betting/SlipCommands.h"
#include "betting/StartRecovery.h"
#include "support/FixedClock.h"
#include "support/NoLeakCheck.h"
#include "support/QtPrinters.h"
#include "support/ScriptedDialogs.h"
#include "support/SecondUser.h"
#include "support/StraceChild.h"
#include "support/TempProgramFolder.h"

namespace {

using Recovery = FileReplacement::Recovery;

int chmodPath(const QString& path, mode_t mode) {
    return ::chmod(QFile::encodeName(path).constData(), mode);
}

// A hidden name of the kind a save picks beside a target.
QString ownName(const QString& folder, const QString& target, const char* random = "0123456789abcdef") {
    return QDir(folder).filePath(QLatin1Char('.') + target + QLatin1Char('.') + QLatin1String(random));
}

QJsonObject entry(const QString& target, const QString& temporary, const QString& backup) {
    return QJsonObject{{QStringLiteral("target"), target},
                       {QStringLiteral("temporary"), temporary},
                       {QStringLiteral("backup"), backup}};
}

// A journal of a save that never reached its row: the files it names go back.
QByteArray journalOf(const QJsonArray& files) {
    return QJsonDocument(QJsonObject{{QStringLiteral("files"), files}}).toJson(QJsonDocument::Compact);
}

// One save of kNineBets as the chosen file, as 保存 in the window runs it: true when it went through, with
// the messages it showed.
bool save(const ProgramFolder& folder, const QString& chosen, QStringList* shown = nullptr) {
    ScriptedDialogs dialogs;
    RecordingShell shell;
    const FixedClock clock{kMoment};
    dialogs.answerSaveAs(chosen);
    const bool saved = SlipCommands(folder, dialogs, shell, clock).saveSlip(betsOf(kNineBets), kQxc);
    if (shown) *shown = dialogs.texts();
    return saved;
}

// The child program's start (and a save after it, when a file is chosen), with a deadline: a start that
// waits is killed after it.
struct StartRun {
    bool finished = false;
    int exitCode = -1;
    QStringList lines;  // what the start left, then what the save showed
    qint64 milliseconds = 0;
};

StartRun runStart(const QStringList& arguments, const QStringList& before = {}) {
    QProcess child;
    child.setProcessEnvironment(environmentWithoutLeakCheck());
    const QStringList command =
        before + QStringList{QStringLiteral(TAVREX_SLIP_SAVE_CHILD), QStringLiteral("--start")} + arguments;
    QElapsedTimer timer;
    timer.start();
    child.start(command.front(), command.mid(1));
    StartRun run;
    run.finished = child.waitForFinished(10000);
    run.milliseconds = timer.elapsed();
    if (!run.finished) {
        child.kill();
        child.waitForFinished();
    }
    run.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    run.lines = QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QByteArray errors = child.readAllStandardError();
    if (!errors.isEmpty()) run.lines << QStringLiteral("stderr: ") + QString::fromUtf8(errors);
    return run;
}

}  // namespace

// In a program folder that others may write in, or a journal that is not the user's own, another user can
// plant a journal that names the user's files. None of it is acted on, and 保存 fails while it stands.
TEST(SaveJournalTrust, JournalOthersMayHaveWrittenTouchesNothingAndBlocksSaves) {
    enum class Journal { TheirsWritten, TheirsOwned, UsersOwn, UsersOthersMayWrite, LinkToUsersOwn };
    const struct {
        const char* name;
        mode_t folder;
        Journal journal;
    } cases[] = {
        {"another user's journal in a folder shared with the sticky bit", 01777, Journal::TheirsWritten},
        {"another user's journal in a folder all may write", 0777, Journal::TheirsWritten},
        {"the user's own journal in a folder all may write", 0777, Journal::UsersOwn},
        {"a journal that belongs to another user", 0700, Journal::TheirsOwned},
        {"the user's journal that others may write", 0700, Journal::UsersOthersMayWrite},
        {"a link at the journal's name to a journal of the user's", 0700, Journal::LinkToUsersOwn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool theirs = c.journal == Journal::TheirsWritten || c.journal == Journal::TheirsOwned;
        if (theirs && !SecondUser::available()) GTEST_SKIP() << "needs root and the user nobody";
        const TempProgramFolder program;
        const QTemporaryDir home;
        const QTemporaryDir elsewhere;
        ASSERT_EQ(chmodPath(home.path(), 0755), 0);
        ASSERT_EQ(chmodPath(elsewhere.path(), 0755), 0);
        const QString shell = home.filePath(QStringLiteral(".bashrc"));
        const QString notes = home.filePath(QStringLiteral("notes.txt"));
        const QString payload = elsewhere.filePath(QStringLiteral("payload"));
        writeFile(shell, "the user's shell settings");
        writeFile(notes, "the user's notes");
        writeFile(payload, "their code");
        ASSERT_TRUE(!theirs || SecondUser::own(elsewhere.path()));
        ASSERT_TRUE(!theirs || SecondUser::own(payload));

        const ProgramFolder folder = program.folder();
        ASSERT_EQ(chmodPath(program.path(), c.folder), 0);
        const QByteArray journal = journalOf({entry(shell, notes, payload)});
        const QString journalPath = folder.saveJournalPath();
        switch (c.journal) {
            case Journal::TheirsWritten:
                ASSERT_TRUE(SecondUser::write(journalPath, journal));
                break;
            case Journal::TheirsOwned:
                writeFile(journalPath, journal);
                ASSERT_TRUE(SecondUser::own(journalPath));
                break;
            case Journal::UsersOwn:
            case Journal::UsersOthersMayWrite:
                writeFile(journalPath, journal);
                ASSERT_EQ(chmodPath(journalPath, c.journal == Journal::UsersOwn ? 0600 : 0622), 0);
                break;
            case Journal::LinkToUsersOwn:
                writeFile(elsewhere.filePath(QStringLiteral("journal")), journal);
                ASSERT_TRUE(QFile::link(elsewhere.filePath(QStringLiteral("journal")), journalPath));
                break;
        }

        EXPECT_EQ(recoverAtStart(folder).save, Recovery::Blocked);
        QStringList shown;
        EXPECT_FALSE(save(folder, home.filePath(QStringLiteral("mine.txt")), &shown));
        EXPECT_EQ(shown, QStringList{"导出失败！"});
        EXPECT_EQ(contentOf(shell).toStdString(), "the user's shell settings");
        EXPECT_EQ(contentOf(notes).toStdString(), "the user's notes");
        EXPECT_EQ(contentOf(payload).toStdString(), "their code");
        EXPECT_EQ(everyName(home.path()),
                  (QStringList{QStringLiteral(".bashrc"), QStringLiteral("notes.txt")}));
        EXPECT_TRUE(identityAtName(journalPath));

        // Once the user removes it, saves go on.
        ASSERT_TRUE(QFile::remove(journalPath));
        EXPECT_EQ(recoverAtStart(folder).save, Recovery::Clean);
        EXPECT_TRUE(save(folder, home.filePath(QStringLiteral("mine.txt"))));
    }
}

// Even the user's own journal is acted on only where it names a save's own hidden names beside their
// target; an entry naming anything else is dropped with its files untouched, and the others are settled.
TEST(SaveJournalNames, EntryNamingAnythingButTheSavesOwnHiddenNamesIsNotActedOn) {
    const QTemporaryDir home;
    const QString dir = home.path();
    const QString other = home.filePath(QStringLiteral("other"));
    ASSERT_TRUE(QDir(dir).mkdir(QStringLiteral("other")));
    const QString mine = home.filePath(QStringLiteral("mine.txt"));
    const QString notes = home.filePath(QStringLiteral("notes.txt"));
    const struct {
        const char* name;
        QString target, temporary, backup;
    } cases[] = {
        {"a file of the user's as the temporary", mine, notes, ownName(dir, "mine.txt")},
        {"a file of the user's as the backup", mine, ownName(dir, "mine.txt"), notes},
        {"a backup in another folder", mine, ownName(dir, "mine.txt"), ownName(other, "mine.txt")},
        {"a hidden name of another file", mine, ownName(dir, "notes.txt"),
         ownName(dir, "mine.txt", "fedcba9876543210")},
        {"a name without its sixteen letters and digits", mine, ownName(dir, "mine.txt", "0123"),
         ownName(dir, "mine.txt", "fedcba9876543210")},
        {"the same name for both", mine, ownName(dir, "mine.txt"), ownName(dir, "mine.txt")},
        {"a target whose path turns back", dir + QStringLiteral("/other/../mine.txt"),
         other + QStringLiteral("/../.mine.txt.0123456789abcdef"),
         other + QStringLiteral("/../.mine.txt.fedcba9876543210")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempProgramFolder program;
        writeFile(mine, "old copy");
        writeFile(notes, "the user's notes");
        for (const QString& name : {c.temporary, c.backup})
            if (!QFile::exists(name)) writeFile(name, "bytes of " + QFileInfo(name).fileName().toUtf8());
        std::map<QString, QByteArray> before;
        for (const QString& folder : {dir, other})
            for (const QString& name : everyName(folder))
                if (name != QLatin1String("other"))
                    before[underFolder(folder, name)] = contentOf(underFolder(folder, name));
        // A sound entry beside it: the journal itself is acted on.
        const QString kept = home.filePath(QStringLiteral("other/kept.txt"));
        const QString keptTemporary = ownName(other, "kept.txt");
        writeFile(keptTemporary, "staged");
        writeFile(program.folder().saveJournalPath(),
                  journalOf({entry(c.target, c.temporary, c.backup),
                             entry(kept, keptTemporary, ownName(other, "kept.txt", "fedcba9876543210"))}));
        ASSERT_EQ(chmodPath(program.folder().saveJournalPath(), 0600), 0);

        EXPECT_EQ(recoverAtStart(program.folder()).save, Recovery::Clean);
        for (const auto& [path, bytes] : before)
            EXPECT_EQ(contentOf(path).toStdString(), bytes.toStdString()) << path.toStdString();
        EXPECT_FALSE(QFile::exists(keptTemporary));
        EXPECT_FALSE(QFile::exists(program.folder().saveJournalPath()));
        for (const auto& [path, bytes] : before) QFile::remove(path);
    }
}

// A pipe, a device or a folder at the journal's name or its draft's: the start goes on at once, touches
// nothing, and 保存 fails while it stands. The start runs in a child, so that one that waits fails here.
TEST(SaveJournalAtStart, WhatStandsAtTheJournalsNamesNeverHoldsTheStart) {
    enum class Thing { Pipe, Device, Folder };
    const struct {
        const char* name;
        Thing thing;
    } things[] = {{"a pipe", Thing::Pipe}, {"a device", Thing::Device}, {"a folder", Thing::Folder}};
    for (const bool draft : {false, true}) {
        for (const auto& t : things) {
            SCOPED_TRACE(std::string(t.name) + (draft ? " at the draft's name" : " at the journal's name"));
            const TempProgramFolder program;
            const QString journal = program.folder().saveJournalPath();
            const QByteArray at = QFile::encodeName(draft ? FileReplacement::draftPathOf(journal) : journal);
            switch (t.thing) {
                case Thing::Pipe:
                    ASSERT_EQ(::mkfifo(at.constData(), 0600), 0);
                    break;
                case Thing::Device:
                    if (::mknod(at.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
                        GTEST_SKIP() << "no device can be made here: " << std::strerror(errno);
                    break;
                case Thing::Folder:
                    ASSERT_EQ(::mkdir(at.constData(), 0700), 0);
                    break;
            }
            const QTemporaryDir mine;
            const StartRun run = runStart({program.path(), mine.filePath(QStringLiteral("mine.txt"))});
            std::cout << t.name << (draft ? " at the draft: " : " at the journal: ") << run.milliseconds
                      << " ms\n";
            ASSERT_TRUE(run.finished) << "the start still waited after 10 s";
            EXPECT_EQ(run.lines, (QStringList{QStringLiteral("blocked"), QStringLiteral("导出失败！")}));
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(identityAtName(QFile::decodeName(at)));
            EXPECT_EQ(everyName(mine.path()), QStringList());
        }
    }
}

// No save writes a journal of more than a mebibyte: a larger one is not read at all, so that even one of
// gigabytes neither ends the program for want of memory nor holds its start.
TEST(SaveJournalAtStart, JournalLargerThanAnySaveWritesIsNotRead) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit under the address-space limit";
#endif
    const TempProgramFolder program;
    const QString journal = program.folder().saveJournalPath();
    {
        QFile file(journal);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        ASSERT_TRUE(file.resize(3'000'000'000));  // sparse: no disk taken
    }
    const StartRun run =
        runStart({program.path()},
                 {QStringLiteral("prlimit"), QStringLiteral("--as=2684354560"), QStringLiteral("--")});
    std::cout << "a journal of 3 GB: " << run.milliseconds << " ms\n";
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(run.lines, QStringList{QStringLiteral("blocked")});
    EXPECT_EQ(QFileInfo(journal).size(), 3'000'000'000);
}

// A save killed as it put the user's copy in place, and the copy's folder away at the next start: its
// mount gone (a stick not plugged in), or read-only. The copy waits in the journal, settled as the row says
// once its folder is back; the dated slip is settled at once, and a save to another folder works meanwhile.
TEST(SaveJournalWaiting, FileWhoseFolderIsAwayWaitsWhileOtherSavesGoOn) {
    const struct {
        const char* name;
        bool readOnly;  // else gone
    } cases[] = {{"its mount gone", false}, {"its folder read-only", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempProgramFolder program;
        const ProgramFolder folder = program.folder();
        ASSERT_TRUE(QDir(program.path()).mkdir(QStringLiteral("output")));
        const QString dated =
            QDir(program.path()).filePath(QStringLiteral("output/Tavrex投注单2026_3_5.txt"));
        writeFile(dated, "old slip");
        const QTemporaryDir stick;
        const QTemporaryDir mountPoint;
        writeFile(stick.filePath(QStringLiteral("mine.txt")), "old copy");
        std::optional<TestMount> mount(TestMount::bind(stick.path(), mountPoint.path()));
        if (!*mount) GTEST_SKIP() << mount->reason();
        const QString chosen = mountPoint.filePath(QStringLiteral("mine.txt"));

        // The same save on a scene laid out alike tells which rename puts the copy in place.
        const SaveScene trial({.oldFiles = true});
        const std::optional<int> copyRename =
            callNumber(traceCalls(QStringLiteral(TAVREX_SLIP_SAVE_CHILD), trial.childArguments(),
                                  {QStringLiteral("rename")}),
                       QStringLiteral("rename"), trial.chosenPath());
        ASSERT_TRUE(copyRename);
        const ChildOutcome killed =
            runUnderStrace(QStringLiteral(TAVREX_SLIP_SAVE_CHILD), {program.path(), chosen},
                           {QStringLiteral("rename:signal=KILL:when=") + QString::number(*copyRename)});
        ASSERT_TRUE(killed.killed) << killed.output.toStdString();

        mount.reset();
        if (c.readOnly) mount.emplace(TestMount::bind(stick.path(), mountPoint.path(), true));
        EXPECT_EQ(recoverAtStart(folder).save, Recovery::Waiting);
        EXPECT_EQ(contentOf(dated).toStdString(), "old slip");
        EXPECT_TRUE(QFile::exists(folder.saveJournalPath()));

        const QTemporaryDir elsewhere;
        QStringList shown;
        EXPECT_TRUE(save(folder, elsewhere.filePath(QStringLiteral("other.txt")), &shown));
        EXPECT_EQ(shown, (QStringList{QString(), "导出成功！"}));
        EXPECT_EQ(contentOf(elsewhere.filePath(QStringLiteral("other.txt"))), nineBetSlip());
        EXPECT_EQ(everyName(elsewhere.path()), QStringList{QStringLiteral("other.txt")});
        EXPECT_TRUE(QFile::exists(folder.saveJournalPath()));

        mount.reset();
        mount.emplace(TestMount::bind(stick.path(), mountPoint.path()));
        EXPECT_EQ(recoverAtStart(folder).save, Recovery::Clean);
        EXPECT_EQ(everyName(stick.path()), QStringList{QStringLiteral("mine.txt")});
        EXPECT_EQ(contentOf(stick.filePath(QStringLiteral("mine.txt"))).toStdString(), "old copy");
        EXPECT_EQ(everyName(program.path()),
                  (QStringList{QStringLiteral("mstdgkcj.dll"), QStringLiteral("output")}));
        EXPECT_EQ(program.count(QStringLiteral("SELECT count(*) FROM tbsave")), 1);
    }
}

// What a save needs on the disk before its next step, in the calls it makes: each version of its journal
// before the files it names are touched, the folders of the files it put in place before the row's commit,
// and the folders of the backups it dropped before the journal goes.
TEST(SaveDurability, EachStepIsOnTheDiskBeforeTheStepThatReliesOnIt) {
    const SaveScene scene({.oldFiles = true});
    bool ran = false;
    const std::vector<TracedCall> calls =
        traceCalls(QStringLiteral(TAVREX_SLIP_SAVE_CHILD), scene.childArguments(),
                   {QStringLiteral("openat"), QStringLiteral("fsync"), QStringLiteral("fdatasync"),
                    QStringLiteral("rename"), QStringLiteral("renameat"), QStringLiteral("renameat2"),
                    QStringLiteral("link"), QStringLiteral("linkat"), QStringLiteral("unlink"),
                    QStringLiteral("unlinkat")},
                   &ran);
    ASSERT_TRUE(ran);
    ASSERT_EQ(scene.state(), "saved");
    const auto real = [](const QString& path) { return QFileInfo(path).canonicalFilePath(); };
    const QString programFolder = real(scene.programPath());
    const QString output = real(QFileInfo(scene.datedPath()).path());
    const QString mine = real(scene.chosenFolder());
    const QString journal = QDir(programFolder).filePath(QStringLiteral("tavrex-save.journal"));
    const QString databaseJournal = QDir(programFolder).filePath(QStringLiteral("mstdgkcj.dll-journal"));
    const QStringList placed{real(scene.datedPath()), real(scene.chosenPath())};
    const auto inFolders = [&](const TracedCall& call) {
        return std::any_of(call.paths.begin(), call.paths.end(), [&](const QString& path) {
            const QString folder = QFileInfo(path).path();
            return folder == output || folder == mine;
        });
    };
    const auto removes = [](const TracedCall& call, const QString& path) {
        return call.succeeded &&
               (call.name == QLatin1String("unlink") || call.name == QLatin1String("unlinkat")) &&
               call.paths.contains(path);
    };
    const auto syncedBetween = [&](const QString& folder, std::size_t from, std::size_t to) {
        for (std::size_t i = from + 1; i < to && i < calls.size(); ++i)
            if (calls[i].name == QLatin1String("fsync") && calls[i].succeeded &&
                calls[i].paths.value(0) == folder)
                return true;
        return false;
    };
    std::optional<std::size_t> commit, journalGone;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (!commit && removes(calls[i], databaseJournal)) commit = i;
        if (removes(calls[i], journal)) journalGone = i;
    }
    ASSERT_TRUE(commit && journalGone && *commit < *journalGone);

    int journalVersions = 0, placedFiles = 0, droppedBackups = 0;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const TracedCall& call = calls[i];
        SCOPED_TRACE(call.line.toStdString());
        const bool renamed =
            call.succeeded && call.name.startsWith(QLatin1String("rename")) && call.paths.size() >= 2;
        if (renamed && call.paths.back() == journal) {
            ++journalVersions;
            std::size_t next = i + 1;
            while (next < calls.size() && next != *commit &&
                   (calls[next].name == QLatin1String("fsync") || !inFolders(calls[next])))
                ++next;
            EXPECT_TRUE(syncedBetween(programFolder, i, next))
                << "the journal is not on the disk before the next step";
        } else if (renamed && placed.contains(call.paths.back())) {
            ++placedFiles;
            EXPECT_TRUE(i < *commit && syncedBetween(QFileInfo(call.paths.back()).path(), i, *commit))
                << "a file put in place is not on the disk before the row's commit";
        } else if (i > *commit && inFolders(call) &&
                   (call.name == QLatin1String("unlink") || call.name == QLatin1String("unlinkat")) &&
                   call.succeeded) {
            ++droppedBackups;
            EXPECT_TRUE(syncedBetween(QFileInfo(call.paths.back()).path(), i, *journalGone))
                << "a dropped backup can come back after the journal is gone";
        }
    }
    EXPECT_EQ(journalVersions, 3);  // the dated slip staged, the copy staged, the row's mark
    EXPECT_EQ(placedFiles, 2);
    EXPECT_EQ(droppedBackups, 2);
}
