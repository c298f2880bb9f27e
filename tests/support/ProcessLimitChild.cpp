/*
 * Runs a test program as a user held to a real limit on processes, with the limit set by prlimit
 * from that user's task count in /proc. The constructor picks the user: the caller itself, or as
 * root an id with no account and no tasks. It then copies the program into a fresh folder that
 * user can enter, trying each temporary parent in turn until the copy answers "check" with 0. run
 * then starts the copy under that limit, and when no parent worked it returns the reasons gathered
 * for each one instead.
 */
#include "ProcessLimitChild.h"

#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "NoLeakCheck.h"

namespace {

using namespace Qt::StringLiterals;

// A user id that no account has and no process runs as, so that the limit counts the child's tasks alone.
uid_t idleUserId() {
    // Each test process starts its search at a different id, spread by its pid: pid 12345 starts
    // at 64000 + 645 = 64645. The loop has no upper bound and ends only at a free id.
    for (uid_t uid = 64000 + static_cast<uid_t>(getpid() % 900);; ++uid)
        if (getpwuid(uid) == nullptr && tasksOf(uid) == 0) return uid;
}

// Runs the command (the program, then its arguments) in the folder.
ProcessLimitChild::Outcome runIn(const QString& folder, const QStringList& command) {
    QProcess process;
    process.setProcessEnvironment(environmentWithoutLeakCheck());
    // Merged channels, so the output carries the child's errors as well.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(folder);
    process.start(command.front(), command.mid(1));
    if (!process.waitForFinished(20000)) {
        // After 20 s the child is killed and then reaped before the QProcess goes out of scope.
        process.kill();
        process.waitForFinished();
        return {-1, u"timed out"_s};
    }
    const QString output = QString::fromUtf8(process.readAll());
    // A child ended by a signal gets exit code -1 like a timeout, with a note added to its output.
    if (process.exitStatus() != QProcess::NormalExit) return {-1, output + u"(ended by a signal)"_s};
    return {process.exitCode(), output};
}

}  // namespace

// Processes that end during the scan are skipped. The task count is only a snapshot of this
// moment.
int tasksOf(uid_t uid) {
    int tasks = 0;
    for (const QString& pid : QDir(u"/proc"_s).entryList({u"[0-9]*"_s}, QDir::Dirs)) {
        QFile status(u"/proc/"_s + pid + u"/status"_s);
        if (!status.open(QIODevice::ReadOnly)) continue;  // ended meanwhile
        bool ofUser = false;
        for (const QByteArray& line : status.readAll().split('\n')) {
            // The first field after "Uid:" is the real user id. Threads is counted only once a
            // matching Uid line has set ofUser.
            if (line.startsWith("Uid:")) ofUser = line.mid(4).trimmed().split('\t').value(0).toUInt() == uid;
            if (ofUser && line.startsWith("Threads:")) tasks += line.mid(8).trimmed().toInt();
        }
    }
    return tasks;
}

ProcessLimitChild::ProcessLimitChild(const QString& program) : uid_(geteuid()) {
    if (uid_ == 0) {
        uid_ = idleUserId();
        const QString id = QString::number(uid_);
        // setpriv gives the child that id as its real and effective user and group, and drops
        // supplementary groups.
        asUser_ = {u"setpriv"_s, u"--reuid="_s + id, u"--regid="_s + id, u"--clear-groups"_s};
    }
    const QString name = QFileInfo(program).fileName();
    for (const QString& parent : {QDir::tempPath(), u"/tmp"_s, u"/var/tmp"_s, u"/dev/shm"_s}) {
        // Emplacing a new folder destroys the previous attempt's folder, and its copy with it.
        copyFolder_.emplace(parent + u"/"_s + name + u"-XXXXXX"_s);
        const QString copy = copyFolder_->filePath(name);
        // Mode 0755 on both the folder and the copy.
        const auto everyoneRuns = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                  QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        if (!copyFolder_->isValid() || !QFile::setPermissions(copyFolder_->path(), everyoneRuns) ||
            !QFile::copy(program, copy) || !QFile::setPermissions(copy, everyoneRuns))
            continue;
        const Outcome check = runIn(copyFolder_->path(), asUser_ + QStringList{copy, u"check"_s});
        if (check.exitCode == 0) {
            program_ = copy;
            cannotRun_.clear();
            return;
        }
        // The reason for each failed parent is kept, and all of them are reported if none works.
        cannotRun_ += u"\n"_s + parent + u": "_s + check.output.trimmed();
    }
    copyFolder_.reset();
    cannotRun_ =
        u"user id "_s + QString::number(uid_) + u" can run no copy of "_s + name + u":"_s + cannotRun_;
}

ProcessLimitChild::Outcome ProcessLimitChild::run(int extraTasks, const QStringList& arguments) const {
    if (program_.isEmpty()) return {-1, cannotRun_};
    // The count comes just before the start. With 3 tasks and extraTasks 1 the limit is 4, enough
    // for the child's own process and no thread.
    const QString limit = QString::number(tasksOf(uid_) + extraTasks);
    return runIn(folder(), QStringList{u"prlimit"_s, u"--nproc="_s + limit} + asUser_ +
                               QStringList{program_} + arguments);
}
