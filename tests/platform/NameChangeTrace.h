#pragma once

#include <QString>
#include <QStringList>

// What a program run under strace, and every process it starts, did to the names of the file system: each
// call that made, changed or removed a name and succeeded, an open for writing included. Nothing is read but
// strace's own files, so a test learns what a program made anywhere without looking outside its folders.
class NameChangeTrace {
public:
    // strace writes there, one file per process.
    explicit NameChangeTrace(QString folder) : folder_(std::move(folder)) {}

    // The program and arguments to start: strace, running the given command under this trace.
    QStringList command(const QStringList& programAndArguments) const;

    // Every name changed, once each, as a clean absolute path: resolved against the folder its call named,
    // or else its process's working folder at the time (startFolder for the first process). Writes to
    // /dev/null and /dev/tty are left out.
    QStringList namesChanged(const QString& startFolder) const;

private:
    QString folder_;
};
