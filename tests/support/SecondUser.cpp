/*
 * Acts as the user nobody through runuser, which only root may call. Commands get their input on
 * standard input, and write hands the bytes to dd, which replaces the file's contents as that
 * user.
 */
#include "SecondUser.h"

#include <pwd.h>
#include <unistd.h>

#include <QFile>
#include <QProcess>

namespace {

const QString kName = QStringLiteral("nobody");

}  // namespace

bool SecondUser::available() {
    // Beyond root and the account existing, a run of true proves that runuser works.
    return ::geteuid() == 0 && ::getpwnam("nobody") != nullptr && run({QStringLiteral("true")}) == 0;
}

bool SecondUser::own(const QString& path) {
    const passwd* user = ::getpwnam("nobody");
    return user != nullptr && ::chown(QFile::encodeName(path).constData(), user->pw_uid, user->pw_gid) == 0;
}

int SecondUser::run(const QStringList& command, const QByteArray& input) {
    QProcess process;
    process.start(QStringLiteral("runuser"),
                  QStringList{QStringLiteral("-u"), kName, QStringLiteral("--")} + command);
    if (!process.waitForStarted()) return -1;
    process.write(input);
    process.closeWriteChannel();
    // waitForFinished waits at most its default 30 s, and a longer run counts as failed.
    if (!process.waitForFinished()) return -1;
    // A command ended by a signal reports -1 as well.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

bool SecondUser::write(const QString& path, const QByteArray& bytes) {
    return run({QStringLiteral("dd"), QStringLiteral("of=") + path, QStringLiteral("status=none")}, bytes) ==
           0;
}
