#pragma once

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <csignal>
#include <optional>
#include <vector>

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

// One system call of a traced child, in the order the child made them: its name, the paths it was given
// (each name it was passed, and the file behind each descriptor), and whether it succeeded.
struct TracedCall {
    QString name;
    QStringList paths;
    bool succeeded = false;
    QString line;  // as strace printed it
};

// strace's text of a path: a quoted name or a descriptor's file in angle brackets, with non-ASCII bytes and
// quotes escaped.
inline QString unescapedPath(const QString& text) {
    QByteArray bytes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\\') || i + 1 == text.size()) {
            bytes += text[i].toLatin1();
        } else if (text[i + 1] == QLatin1Char('x') && i + 3 < text.size()) {
            bytes += char(text.mid(i + 2, 2).toInt(nullptr, 16));
            i += 3;
        } else {
            bytes += text[++i].toLatin1();
        }
    }
    return QFile::decodeName(bytes);
}

// Runs the child under strace, tracing the calls named, and reads back what it called. ok tells whether
// the child ran to its end with 0.
inline std::vector<TracedCall> traceCalls(const QString& program, const QStringList& programArguments,
                                          const QStringList& calls, bool* ok = nullptr) {
    const QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("trace"));
    QProcess child;
    child.setProcessEnvironment(environmentWithoutLeakCheck());
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(
        QStringLiteral("strace"),
        QStringList{QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-y"), QStringLiteral("-x"),
                    QStringLiteral("-s"), QStringLiteral("4096"), QStringLiteral("-o"), log,
                    QStringLiteral("-e"), QStringLiteral("trace=") + calls.join(QLatin1Char(','))} +
            QStringList{program} + programArguments);
    const bool finished = child.waitForFinished(30000);
    if (!finished) {
        child.kill();
        child.waitForFinished();
    }
    if (ok) *ok = finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    std::vector<TracedCall> traced;
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly)) return traced;
    static const QRegularExpression callLine(
        QStringLiteral("^(?:\\d+\\s+)?(\\w+)\\((.*)\\)\\s+=\\s+(-?\\d+|\\?)"));
    static const QRegularExpression pathText(
        QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\"|<((?:[^>\\\\]|\\\\.)*)>"));
    while (!file.atEnd()) {
        const QString line = QString::fromLatin1(file.readLine()).trimmed();
        const QRegularExpressionMatch call = callLine.match(line);
        if (!call.hasMatch()) continue;
        TracedCall traced_;
        traced_.name = call.captured(1);
        traced_.succeeded = call.captured(3) != QLatin1String("?") && call.captured(3).toLongLong() >= 0;
        traced_.line = line;
        for (auto match = pathText.globalMatch(call.captured(2)); match.hasNext();) {
            const QRegularExpressionMatch path = match.next();
            traced_.paths << unescapedPath(path.captured(1).isNull() ? path.captured(2) : path.captured(1));
        }
        traced.push_back(traced_);
    }
    return traced;
}

// Among the calls of that name, the number of the first (from 1) whose last path is path.
inline std::optional<int> callNumber(const std::vector<TracedCall>& calls, const QString& name,
                                     const QString& path) {
    int number = 0;
    for (const TracedCall& call : calls) {
        if (call.name != name) continue;
        ++number;
        if (!call.paths.isEmpty() && call.paths.back() == path) return number;
    }
    return std::nullopt;
}
