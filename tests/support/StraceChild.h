#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QStringList>
#include <csignal>

// One test of the running test program, run again in a child process under strace, which makes faults
// happen at the child's system calls: "fsync:signal=KILL:when=3" delivers a real SIGKILL as the third
// fsync begins (before the kernel does it), "link:error=EPERM" fails every link as a file system without
// hard links does. The environment tells the child test what to work on.
struct ChildOutcome {
    bool killed = false;  // ended by the SIGKILL
    bool passed = false;  // ran its test to the end, and it passed
    QByteArray output;
};

inline ChildOutcome runTestUnderStrace(const QString& test, const QStringList& injections,
                                       const QProcessEnvironment& work) {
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
    arguments << QCoreApplication::applicationFilePath() << QStringLiteral("--gtest_filter=") + test;

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(work);
    // The leak check of the sanitizer build stops the world with ptrace, which a traced process cannot.
    const QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(
        QStringLiteral("ASAN_OPTIONS"),
        (sanitizer.isEmpty() ? QString() : sanitizer + QLatin1Char(':')) + QStringLiteral("detect_leaks=0"));

    QProcess child;
    child.setProcessEnvironment(environment);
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
    outcome.passed = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 &&
                     outcome.output.contains("[  PASSED  ] 1 test.");
    return outcome;
}
