#pragma once

#include <sys/types.h>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>

// A test program run under a real limit on the user's processes (prlimit --nproc), so that the threads it
// tries to start fail as they do for a user at that limit. The limit does not bind root, so as root the
// child runs as a user id that no account has and no process runs as, from a copy in a folder that user
// can reach (the build tree may lie in /root or in a folder of mode 0700). The child answers "check" by
// exiting with 0 at once: the proof that the user can run the copy at all.
class ProcessLimitChild {
public:
    struct Outcome {
        int exitCode = -1;  // -1 when it timed out or a signal ended it
        QString output;     // standard output and error together
    };

    explicit ProcessLimitChild(const QString& program);

    // Why the child cannot run here; empty when it can.
    const QString& cannotRun() const { return cannotRun_; }
    // The folder of the copy: the user may read it, and the child may be given files in it.
    QString folder() const { return copyFolder_ ? copyFolder_->path() : QString(); }
    // Runs the child with its user's tasks limited to those it has now plus extraTasks: 1 lets the child's
    // process alone start, no thread of it.
    Outcome run(int extraTasks, const QStringList& arguments = {}) const;

private:
    QStringList asUser_;  // the command that runs what follows as the child's user (setpriv), or nothing
    QString program_;
    uid_t uid_ = 0;
    std::optional<QTemporaryDir> copyFolder_;
    QString cannotRun_;
};

// The tasks (processes and threads) of a user, as /proc shows them now.
int tasksOf(uid_t uid);
