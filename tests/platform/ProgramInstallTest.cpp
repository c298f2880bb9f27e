#include <fcntl.h>
#include <ftw.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <fstream>
#include <optional>

#include "NameChangeTrace.h"
#include "support/QtPrinters.h"

// scripts/install-program, run as scripts/run runs it, over a stand-in build tree.
namespace {

using namespace Qt::StringLiterals;

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& contents) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(contents);
}

int qixingcaiDraws(const QString& database) {
    int count = -1;
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
        db.setDatabaseName(database);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(u"SELECT count(*) FROM lishi WHERE typeid = 229"_s) && q.next())
                count = q.value(0).toInt();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return count;
}

class ProgramInstallTest : public ::testing::Test {
protected:
    ProgramInstallTest() {
        write(build(u"program/tavrex"_s), "new program");
        write(build(u"program/help.chm"_s), "new help");
    }

    QString build(const QString& name) const { return QDir(root.path()).filePath(u"build/"_s + name); }
    QString program(const QString& name) const { return QDir(programDir).filePath(name); }
    QString desktopEntry() const {
        return QString::fromUtf8(
            contentsOf(QDir(root.path()).filePath(u"data/applications/tavrex.desktop"_s)));
    }

    // The program folder, the data folder and HOME, all under root.
    QProcessEnvironment environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"TAVREX_PROGRAM_DIR"_s, programDir);
        environment.insert(u"XDG_DATA_HOME"_s, QDir(root.path()).filePath(u"data"_s));
        environment.insert(u"HOME"_s, QDir(root.path()).filePath(u"home"_s));
        return environment;
    }

    // The script's exit code and what it printed; started in root's folder current/ with bash and the given
    // arguments, by default the script and the build tree, under the trace when one is given.
    std::pair<int, QString> install(const QProcessEnvironment& environment, QStringList arguments = {},
                                    const NameChangeTrace* trace = nullptr) const {
        if (arguments.isEmpty()) arguments = {kScript, QDir(root.path()).filePath(u"build"_s)};
        QStringList command = QStringList{u"bash"_s} + arguments;
        if (trace) command = trace->command(command);
        QProcess script;
        script.setProcessEnvironment(environment);
        script.setProcessChannelMode(QProcess::MergedChannels);
        QDir().mkpath(current());
        script.setWorkingDirectory(current());
        script.start(command.takeFirst(), command);
        if (!script.waitForFinished(60000)) return {-1, u"timed out"_s};
        return {script.exitCode(), QString::fromUtf8(script.readAll())};
    }
    std::pair<int, QString> install() const { return install(environment()); }
    QString current() const { return QDir(root.path()).filePath(u"current"_s); }

    static inline const QString kScript = QStringLiteral(TAVREX_SOURCE_DIR "/scripts/install-program");

    QTemporaryDir root;
    QString programDir = QDir(root.path()).filePath(u"my $programs 100%/tavrex"_s);
};

}  // namespace

TEST_F(ProgramInstallTest, LaysOutAnEmptyFolder) {
    const auto [exitCode, output] = install();
    ASSERT_EQ(exitCode, 0) << output.toStdString();

    EXPECT_EQ(contentsOf(program(u"tavrex"_s)), "new program");
    EXPECT_TRUE(QFileInfo(program(u"tavrex"_s)).isExecutable());
    EXPECT_EQ(contentsOf(program(u"help.chm"_s)), "new help");
    EXPECT_EQ(contentsOf(program(u"tavrex.png"_s)),
              contentsOf(QStringLiteral(TAVREX_SOURCE_DIR "/data/tavrex.png")));
    EXPECT_EQ(qixingcaiDraws(program(u"mstdgkcj.dll"_s)), 2497);
    EXPECT_EQ(contentsOf(program(u"tavrex.ini"_s)),
              contentsOf(QStringLiteral(TAVREX_SOURCE_DIR "/data/tavrex.ini")));
    // Owner-only (mode 0600): Qt names the owner's bits twice, as owner and as the user running the test.
    EXPECT_EQ(
        QFileInfo(program(u"tavrex.ini"_s)).permissions(),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    EXPECT_EQ(QDir(programDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{u"help.chm"_s, u"mstdgkcj.dll"_s, u"tavrex"_s, u"tavrex.ini"_s, u"tavrex.png"_s}));

    // The blank, "$" and "%" of the folder's name, escaped as the desktop-entry format reads them.
    const QString entry = desktopEntry();
    const QString escaped = QString(programDir).replace(u"$"_s, u"\\\\$"_s).replace(u"%"_s, u"%%"_s);
    EXPECT_TRUE(entry.startsWith(u"[Desktop Entry]\nType=Application\nName=Tavrex\n"_s))
        << entry.toStdString();
    EXPECT_TRUE(entry.contains(u"\nExec=env \""_s + escaped + u"/tavrex\"\n"_s)) << entry.toStdString();
    EXPECT_TRUE(entry.contains(u"\nPath="_s + programDir + u"\n"_s)) << entry.toStdString();
    EXPECT_TRUE(entry.contains(u"\nIcon="_s + programDir + u"/tavrex.png\n"_s)) << entry.toStdString();
}

// The program ignores its settings in a folder that others may write: a new folder is the owner's alone
// under a umask that would let the group write it, and an old one that others may write is reported.
TEST_F(ProgramInstallTest, ProgramFolderIsWritableByItsOwnerAloneWhateverTheUmask) {
    const QStringList underUmask002 = {u"-c"_s, u"umask 002 && exec bash \"$0\" \"$1\""_s, kScript,
                                       QDir(root.path()).filePath(u"build"_s)};
    const auto [exitCode, output] = install(environment(), underUmask002);
    ASSERT_EQ(exitCode, 0) << output.toStdString();
    EXPECT_EQ(QFileInfo(programDir).permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions{});
    EXPECT_FALSE(output.contains(u"warning"_s)) << output.toStdString();

    // An old folder that group or others may write without the sticky bit is reported: one made under umask
    // 002, or open to all.
    const struct {
        mode_t mode;
        bool warned;
    } folders[] = {{0775, true}, {0777, true}, {01777, false}};
    for (const auto& folder : folders) {
        SCOPED_TRACE(QString::number(folder.mode, 8).toStdString());
        ASSERT_EQ(::chmod(QFile::encodeName(programDir).constData(), folder.mode), 0);
        const auto [againCode, againOutput] = install();
        ASSERT_EQ(againCode, 0) << againOutput.toStdString();
        EXPECT_EQ(againOutput.contains(u"warning: others may write "_s + programDir), folder.warned)
            << againOutput.toStdString();
    }
}

TEST_F(ProgramInstallTest, ReplacesOnlyTheProgramAndItsHelp) {
    const QString userFiles[] = {u"mstdgkcj.dll"_s, u"tavrex.ini"_s, u"print/七星彩投注单.txt"_s,
                                 u"output/Tavrex投注单2026_3_5.txt"_s, u"notes.txt"_s};
    for (const QString& name : userFiles) write(program(name), "the user's " + name.toUtf8());
    write(program(u"tavrex"_s), "old program");
    write(program(u"help.chm"_s), "old help");

    const auto [exitCode, output] = install();
    ASSERT_EQ(exitCode, 0) << output.toStdString();
    for (const QString& name : userFiles) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(contentsOf(program(name)), "the user's " + name.toUtf8());
    }
    EXPECT_EQ(contentsOf(program(u"tavrex"_s)), "new program");
    EXPECT_EQ(contentsOf(program(u"help.chm"_s)), "new help");
    EXPECT_FALSE(QFileInfo::exists(program(u"tavrex.new"_s)));
}

namespace {

// What can stand at a name the install keeps, other than the user's own file.
enum class Standing { DanglingLink, LinkToAFile, Folder, Fifo };

struct KeptName {
    const char* name;
    Standing standing;
};

// What stands at a path, told without following a link.
QString describe(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink()) return u"link to "_s + info.symLinkTarget();
    if (info.isDir()) return u"folder"_s;
    if (info.isFile()) return u"file: "_s + QString::fromUtf8(contentsOf(path));
    return info.exists() ? u"other"_s : u"nothing"_s;
}

}  // namespace

// A database or settings name holding a link (dangling too: a drive not mounted), a folder or a pipe is the
// user's: the install stops before it changes anything, and says why.
TEST_F(ProgramInstallTest, KeptNameThatIsNoFileIsLeftAloneAndStopsTheInstall) {
    const QString drive = QDir(root.path()).filePath(u"unmounted drive"_s);
    ASSERT_TRUE(QDir().mkpath(drive));
    write(QDir(drive).filePath(u"real.txt"_s), "the user's file");
    const KeptName cases[] = {
        {"mstdgkcj.dll", Standing::DanglingLink}, {"mstdgkcj.dll", Standing::LinkToAFile},
        {"mstdgkcj.dll", Standing::Folder},       {"mstdgkcj.dll", Standing::Fifo},
        {"tavrex.ini", Standing::DanglingLink},   {"tavrex.ini", Standing::LinkToAFile},
        {"tavrex.ini", Standing::Folder},         {"tavrex.ini", Standing::Fifo},
    };
    int index = 0;
    for (const KeptName& c : cases) {
        programDir = QDir(root.path()).filePath(u"case %1/tavrex"_s.arg(index++));
        ASSERT_TRUE(QDir().mkpath(programDir));
        const QString kept = program(QString::fromLatin1(c.name));
        const QString missingTarget = QDir(drive).filePath(u"tavrex/"_s + QString::fromLatin1(c.name));
        switch (c.standing) {
            case Standing::DanglingLink:
                ASSERT_TRUE(QFile::link(missingTarget, kept));
                break;
            case Standing::LinkToAFile:
                ASSERT_TRUE(QFile::link(QDir(drive).filePath(u"real.txt"_s), kept));
                break;
            case Standing::Folder:
                ASSERT_TRUE(QDir().mkdir(kept));
                break;
            case Standing::Fifo:
                ASSERT_EQ(::mkfifo(QFile::encodeName(kept).constData(), 0600), 0);
                break;
        }
        const QString before = describe(kept);
        SCOPED_TRACE((QString::fromLatin1(c.name) + u": "_s + before).toStdString());

        const auto [exitCode, output] = install();
        EXPECT_NE(exitCode, 0);
        EXPECT_TRUE(output.contains(kept)) << output.toStdString();
        EXPECT_EQ(describe(kept), before);
        EXPECT_FALSE(QFileInfo::exists(missingTarget));
        EXPECT_EQ(contentsOf(QDir(drive).filePath(u"real.txt"_s)), "the user's file");
        // Nothing else was made or replaced either.
        EXPECT_EQ(
            QDir(programDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
            QStringList{QString::fromLatin1(c.name)});
    }
}

TEST_F(ProgramInstallTest, UsersFilesUnderTemporaryLookingNamesAreKept) {
    const QString userFiles[] = {u"mstdgkcj.dll.new"_s, u"mstdgkcj.dll.sql"_s, u"tavrex.ini.new"_s,
                                 u"tavrex.new"_s,       u"help.chm.new"_s,     u"tavrex.png.new"_s};
    for (const QString& name : userFiles) write(program(name), "the user's " + name.toUtf8());
    write(QDir(root.path()).filePath(u"data/applications/tavrex.desktop.new"_s), "the user's entry");

    const auto [exitCode, output] = install();
    ASSERT_EQ(exitCode, 0) << output.toStdString();
    for (const QString& name : userFiles) EXPECT_EQ(contentsOf(program(name)), "the user's " + name.toUtf8());
    EXPECT_EQ(contentsOf(QDir(root.path()).filePath(u"data/applications/tavrex.desktop.new"_s)),
              "the user's entry");
    EXPECT_EQ(qixingcaiDraws(program(u"mstdgkcj.dll"_s)), 2497);
    EXPECT_EQ(QDir(programDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(),
              5 + std::size(userFiles));
}

// The second install waits for the first: both succeed, and the folder ends with one whole database and no
// temporary file.
TEST_F(ProgramInstallTest, TwoInstallsAtOnceLeaveOneWholeDatabase) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"TAVREX_PROGRAM_DIR"_s, programDir);
    environment.insert(u"XDG_DATA_HOME"_s, QDir(root.path()).filePath(u"data"_s));
    QProcess first, second;
    for (QProcess* script : {&first, &second}) {
        script->setProcessEnvironment(environment);
        script->setProcessChannelMode(QProcess::MergedChannels);
        script->start(u"bash"_s, {kScript, QDir(root.path()).filePath(u"build"_s)});
    }
    for (QProcess* script : {&first, &second}) {
        ASSERT_TRUE(script->waitForFinished(60000));
        EXPECT_EQ(script->exitCode(), 0) << script->readAll().toStdString();
    }
    EXPECT_EQ(qixingcaiDraws(program(u"mstdgkcj.dll"_s)), 2497);
    EXPECT_EQ(QDir(programDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{u"help.chm"_s, u"mstdgkcj.dll"_s, u"tavrex"_s, u"tavrex.ini"_s, u"tavrex.png"_s}));
}

namespace {

// The children of a process, by the names of their programs.
QStringList childrenOf(qint64 pid) {
    QStringList children;
    for (const QString& entry : QDir(u"/proc"_s).entryList({u"[0-9]*"_s}, QDir::Dirs)) {
        const QByteArray stat = contentsOf(u"/proc/"_s + entry + u"/stat"_s);
        // "pid (name) state ppid ...": the name may hold blanks and parentheses, the last ")" ends it.
        const qsizetype open = stat.indexOf('('), close = stat.lastIndexOf(')');
        if (open < 0 || close < open) continue;
        if (stat.mid(close + 2).split(' ').value(1).toLongLong() == pid)
            children << QString::fromUtf8(stat.mid(open + 1, close - open - 1));
    }
    return children;
}

// The lock an install takes on its folder, held by the test for its lifetime.
class FolderLock {
public:
    explicit FolderLock(const QString& folder)
        : fd_(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX) == 0;
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool held() const { return held_; }

private:
    const int fd_;
    bool held_ = false;
};

}  // namespace

// An install waits while another holds the folder's lock (here the test, with flock on the same folder, as
// the program holds it while its Save As dialog is open): it says so on its error output at once, and neither
// replaces the program nor ends until the lock is released; then it finishes.
TEST_F(ProgramInstallTest, WaitsWhileTheFolderIsLockedAndSaysSo) {
    write(program(u"tavrex"_s), "old program");
    std::optional<FolderLock> lock(std::in_place, programDir);
    ASSERT_TRUE(lock->held());

    QProcess script;
    script.setProcessEnvironment(environment());
    script.setReadChannel(QProcess::StandardError);
    script.start(u"bash"_s, {kScript, QDir(root.path()).filePath(u"build"_s)});
    ASSERT_TRUE(script.waitForStarted());
    const QString said = u"waiting: a running Tavrex is saving a slip in "_s + programDir +
                         u" (its Save As dialog is open), or another install into that folder runs; this "_s
                         u"install goes on when that ends.\n"_s;
    QString errors;
    while (!errors.contains(said) && script.waitForReadyRead(10000))
        errors += QString::fromUtf8(script.readAll());
    EXPECT_EQ(errors, said);
    // It waits in flock, not on its way there.
    bool waiting = false;
    for (int i = 0; i < 1000 && !waiting && !script.waitForFinished(10); ++i)
        waiting = childrenOf(script.processId()).contains(u"flock"_s);
    EXPECT_TRUE(waiting) << "the install did not wait for the lock";
    EXPECT_FALSE(script.waitForFinished(200));
    EXPECT_EQ(contentsOf(program(u"tavrex"_s)), "old program");

    lock.reset();
    ASSERT_TRUE(script.waitForFinished(60000));
    EXPECT_EQ(script.exitCode(), 0) << script.readAllStandardOutput().toStdString();
    EXPECT_EQ(errors + QString::fromUtf8(script.readAll()), said);
    EXPECT_EQ(contentsOf(program(u"tavrex"_s)), "new program");

    // Unhindered, it says nothing of waiting.
    const auto [againCode, againOutput] = install();
    ASSERT_EQ(againCode, 0) << againOutput.toStdString();
    EXPECT_FALSE(againOutput.contains(u"waiting"_s)) << againOutput.toStdString();
}

TEST_F(ProgramInstallTest, FolderNameHoldingALineBreakIsRefusedBeforeAnythingIsMade) {
    const QString parent = QDir(root.path()).filePath(u"two\nlines"_s);
    programDir = QDir(parent).filePath(u"tavrex"_s);
    const auto [exitCode, output] = install();
    EXPECT_NE(exitCode, 0);
    EXPECT_TRUE(output.contains(u"line break"_s)) << output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(parent));
    EXPECT_FALSE(QFileInfo::exists(QDir(root.path()).filePath(u"data/applications"_s)));
}

namespace {

// Every file and folder under a folder, as paths relative to it.
QStringList everythingUnder(const QString& folder) {
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) found << QDir(folder).relativeFilePath(it.next());
    found.sort();
    return found;
}

enum class Variable { Unset, Empty, Relative, Absolute };

struct HomeCase {
    const char* name;
    Variable home, programDir, dataHome;
    QStringList named;  // what the message must name; empty when the install goes ahead
};

}  // namespace

// Without HOME the install needs absolute stand-ins for both folders it writes to; missing one, it stops
// before it makes anything and names what to set (relative ones stand in for nothing). The check of
// scripts/run, which asks before it builds, answers alike and makes nothing either. What they made is seen
// in their calls, traced, so that the test never looks at the folders an empty HOME leads to ("/.local").
TEST_F(ProgramInstallTest, WithoutHomeOnlyAbsoluteStandInsLetTheInstallGoOn) {
    const HomeCase cases[] = {
        {"HOME unset, nothing else",
         Variable::Unset,
         Variable::Unset,
         Variable::Unset,
         {u"HOME"_s, u"TAVREX_PROGRAM_DIR"_s, u"XDG_DATA_HOME"_s}},
        {"HOME empty, no XDG_DATA_HOME",
         Variable::Empty,
         Variable::Absolute,
         Variable::Unset,
         {u"HOME"_s, u"XDG_DATA_HOME"_s}},
        {"HOME unset, relative TAVREX_PROGRAM_DIR",
         Variable::Unset,
         Variable::Relative,
         Variable::Absolute,
         {u"HOME"_s, u"TAVREX_PROGRAM_DIR"_s, u"now relative: tavrex"_s}},
        {"HOME empty, relative XDG_DATA_HOME",
         Variable::Empty,
         Variable::Absolute,
         Variable::Relative,
         {u"HOME"_s, u"XDG_DATA_HOME"_s, u"now relative, which is ignored: data"_s}},
        {"HOME unset, both absolute", Variable::Unset, Variable::Absolute, Variable::Absolute, {}},
    };
    for (const HomeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QTemporaryDir folderTraces, installTraces;
        const NameChangeTrace folderTrace(folderTraces.path()), installTrace(installTraces.path());
        QDir(QDir(root.path()).filePath(u"data"_s)).removeRecursively();
        QDir(QDir(programDir).filePath(u".."_s)).removeRecursively();
        QProcessEnvironment environment = this->environment();
        const auto set = [&](const QString& name, Variable how, const QString& absolute,
                             const QString& relative) {
            if (how == Variable::Unset) environment.remove(name);
            if (how != Variable::Unset)
                environment.insert(name, how == Variable::Empty      ? QString()
                                         : how == Variable::Relative ? relative
                                                                     : absolute);
        };
        set(u"HOME"_s, c.home, {}, {});
        set(u"TAVREX_PROGRAM_DIR"_s, c.programDir, programDir, u"tavrex"_s);
        set(u"XDG_DATA_HOME"_s, c.dataHome, QDir(root.path()).filePath(u"data"_s), u"data"_s);

        const auto [folderExit, folder] =
            install(environment, {kScript, u"--program-folder"_s}, &folderTrace);
        const auto [exitCode, output] = install(environment, {}, &installTrace);
        EXPECT_EQ(folderTrace.namesChanged(current()), QStringList());
        const QStringList changed = installTrace.namesChanged(current());
        if (c.named.isEmpty()) {
            EXPECT_EQ(folderExit, 0) << folder.toStdString();
            EXPECT_EQ(folder, programDir + u"\n"_s);
            ASSERT_EQ(exitCode, 0) << output.toStdString();
            EXPECT_EQ(contentsOf(program(u"tavrex"_s)), "new program");
            EXPECT_TRUE(desktopEntry().contains(u"\nPath="_s + programDir + u"\n"_s))
                << desktopEntry().toStdString();
            // The trace saw what it made, and all of it lies in the test's folder.
            EXPECT_TRUE(changed.contains(program(u"tavrex"_s))) << changed.join(u'\n').toStdString();
            const QString inRoot = QDir::cleanPath(root.path()) + u'/';
            for (const QString& name : changed) EXPECT_TRUE(name.startsWith(inRoot)) << name.toStdString();
        } else {
            EXPECT_EQ(changed, QStringList());
            EXPECT_NE(exitCode, 0);
            for (const QString& name : c.named) EXPECT_TRUE(output.contains(name)) << output.toStdString();
            EXPECT_NE(folderExit, 0);
            EXPECT_EQ(folder, output);
            EXPECT_EQ(everythingUnder(root.path()),
                      (QStringList{u"build"_s, u"build/program"_s, u"build/program/help.chm"_s,
                                   u"build/program/tavrex"_s, u"current"_s}));
        }
    }
}

// A relative XDG_DATA_HOME is ignored, as the XDG base-directory rules say: the entry goes under HOME.
TEST_F(ProgramInstallTest, RelativeDataHomeIsIgnored) {
    QProcessEnvironment environment = this->environment();
    environment.insert(u"XDG_DATA_HOME"_s, u"data"_s);
    const auto [exitCode, output] = install(environment);
    ASSERT_EQ(exitCode, 0) << output.toStdString();
    const QString entry = QString::fromUtf8(
        contentsOf(QDir(root.path()).filePath(u"home/.local/share/applications/tavrex.desktop"_s)));
    EXPECT_TRUE(entry.contains(u"\nPath="_s + programDir + u"\n"_s)) << entry.toStdString();
    EXPECT_EQ(everythingUnder(current()), QStringList());
    EXPECT_FALSE(QFileInfo::exists(QDir(root.path()).filePath(u"data"_s)));
}

namespace {

// A folder whose name Qt's texts cannot carry (so QTemporaryDir cannot remove it), removed at the end.
struct FolderNamedInBytes {
    explicit FolderNamedInBytes(QByteArray bytes) : path(std::move(bytes)) {}
    FolderNamedInBytes(const FolderNamedInBytes&) = delete;
    FolderNamedInBytes& operator=(const FolderNamedInBytes&) = delete;
    ~FolderNamedInBytes() {
        nftw(
            path.constData(), [](const char* p, const struct stat*, int, FTW*) { return ::remove(p); }, 16,
            FTW_DEPTH | FTW_PHYS);
    }
    const QByteArray path;
};

}  // namespace

// A menu entry is UTF-8 text: a folder whose name is not gets the program but no entry, and a message.
TEST_F(ProgramInstallTest, FolderNamedInAnotherEncodingGetsNoMenuEntry) {
    const FolderNamedInBytes parent{QFile::encodeName(root.path()) + "/caf\xe9"};
    QProcessEnvironment environment = this->environment();
    environment.remove(u"TAVREX_PROGRAM_DIR"_s);
    // "café" in Latin-1, which Qt's texts cannot carry: bash writes the byte.
    const auto [exitCode, output] = install(
        environment, {u"-c"_s, u"TAVREX_PROGRAM_DIR=\"$1\"$'/caf\\xe9/tavrex' exec bash \"$2\" \"$3\""_s,
                      u"bash"_s, root.path(), kScript, QDir(root.path()).filePath(u"build"_s)});
    EXPECT_EQ(exitCode, 0) << output.toStdString();
    EXPECT_TRUE(output.contains(u"not valid UTF-8"_s)) << output.toStdString();
    EXPECT_TRUE(output.contains(u"no menu entry"_s)) << output.toStdString();

    const QByteArray folder = parent.path + "/tavrex";
    std::ifstream installed((folder + "/tavrex").constData(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(installed), {}), "new program");
    struct stat database {};
    EXPECT_EQ(::stat((folder + "/mstdgkcj.dll").constData(), &database), 0);
    EXPECT_GT(database.st_size, 0);
    EXPECT_FALSE(QFileInfo::exists(QDir(root.path()).filePath(u"data"_s)));
}

namespace {

// Where a launcher started the stand-in program, as it wrote it into its working folder; empty while not.
QString startedAt(const QString& folder) {
    return QString::fromUtf8(contentsOf(QDir(folder).filePath(u"started"_s))).trimmed();
}

struct MenuEntryFolder {
    const char* label;
    QString name;
};

void PrintTo(const MenuEntryFolder& folder, std::ostream* out) {
    *out << folder.label;
}

class MenuEntryTest : public ProgramInstallTest, public ::testing::WithParamInterface<MenuEntryFolder> {};

}  // namespace

// The menu entry starts the program through GLib's launcher (gio launch), also from a folder whose name
// holds "%", a tab or a CR, and in that folder.
TEST_P(MenuEntryTest, StartsTheProgramWhateverTheFolderIsCalled) {
    QProcess gio;
    gio.start(u"gio"_s, {u"version"_s});
    if (!gio.waitForFinished() || gio.exitCode() != 0)
        GTEST_SKIP() << "gio (libglib2.0-bin) is not installed";
    write(build(u"program/tavrex"_s), "#!/bin/sh\necho \"$0\" > started\n");
    programDir = QDir(root.path()).filePath(GetParam().name + u"/tavrex"_s);
    const auto [exitCode, output] = install();
    ASSERT_EQ(exitCode, 0) << output.toStdString();
    QProcess launcher;
    launcher.setProcessChannelMode(QProcess::MergedChannels);
    launcher.start(u"gio"_s,
                   {u"launch"_s, QDir(root.path()).filePath(u"data/applications/tavrex.desktop"_s)});
    ASSERT_TRUE(launcher.waitForFinished(30000));
    EXPECT_EQ(launcher.exitCode(), 0) << launcher.readAll().toStdString();
    for (int i = 0; i < 200 && startedAt(programDir).isEmpty(); ++i) QThread::msleep(50);
    EXPECT_EQ(startedAt(programDir), program(u"tavrex"_s));
}

INSTANTIATE_TEST_SUITE_P(
    Folders, MenuEntryTest,
    ::testing::Values(MenuEntryFolder{"plain", u"plain"_s}, MenuEntryFolder{"percent", u"100% sure"_s},
                      MenuEntryFolder{"field_codes", u"%%d %u"_s}, MenuEntryFolder{"tab", u"tab\there"_s},
                      MenuEntryFolder{"cr", u"cr\rhere"_s},
                      MenuEntryFolder{"all_of_them", u"all\t%\r$`\"\\ of them"_s}),
    [](const ::testing::TestParamInfo<MenuEntryFolder>& info) { return info.param.label; });
