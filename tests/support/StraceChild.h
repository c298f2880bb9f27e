#pragma once

#include <QProcess>
#include <QSet>
#include <QStringList>
#include <csignal>

#include "NoLeakCheck.h"

// A child program of the tests, run with its arguments under strace, which makes faults happen at the
// child's system calls: "fsync:signal=KILL:when=3" delivers a real SIGKILL as the third fsync begins
// (before the kernel does it), "link:error=EPERM" fails every link as a file system without hard links
// does.
struct ChildOutcome {
    bool killed = false;     // ended by the SIGKILL
    bool succeeded = false;  // ran to its end and exited with 0
    QByteArray output;
};

inline ChildOutcome runUnderStrace(const QString& program, const QStringList& programArguments,
                                   const QStringList& injections) {
    // Only the calls faults are injected into are decoded. (With --seccomp-bpf this strace delivers no
    // injected signal.)
    QSet<QString> calls;
    for (const QString& injection : injections)
        for (const QString& call : injection.section(QLatin1Char(':'), 0, 0).split(QLatin1Char(',')))
            calls.insert(call);
    QStringList arguments{
        QStringLiteral("-f"),
        QStringLiteral("-qq"),
        QStringLiteral("-o"),
        QStringLiteral("/dev/null"),
        QStringLiteral("-e"),
        QStringLiteral("trace=") + QStringList(calls.begin(), calls.end()).join(QLatin1Char(','))};
    for (const QString& injection : injections)
        arguments << QStringLiteral("-e") << QStringLiteral("inject=") + injection;
    arguments << program << programArguments;

    QProcess child;
    child.setProcessEnvironment(environmentWithoutLeakCheck());
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QStringLiteral("strace"), arguments);
    ChildOutcome outcome;
    if (!child.waitForFinished(30000)) {
        child.kill();
        child.waitForFinished();
        outcome.output = "the child did not end within 30 s: " + child.readAll();
        return outcome;
    }
    outcome.output = child.readAll();
    // strace ends itself with the signal that ended the child; Qt then gives the signal as the exit code.
    outcome.killed = child.exitStatus() == QProcess::CrashExit && child.exitCode() == SIGKILL;
    outcome.succeeded = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    return outcome;
}
