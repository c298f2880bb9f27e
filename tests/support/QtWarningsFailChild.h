#pragma once

#include <QString>
#include <QtGlobal>
#include <atomic>
#include <cstdio>

// What QtWarningsFailTests.h is to a test, for a child program its test runs: a Qt warning is a fault that
// nothing else would report. Each one is printed, and the child ends with a failure once its work is done.
// Installed once the application stands, for the same reason as there.
namespace childwarnings {

inline std::atomic<bool>& anySeen() {
    static std::atomic<bool> seen{false};
    return seen;
}

inline QtMessageHandler& defaultHandler() {
    static QtMessageHandler handler = nullptr;
    return handler;
}

inline void note(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtDebugMsg || type == QtInfoMsg) return defaultHandler()(type, context, message);
    anySeen() = true;
    std::fprintf(stderr, "Qt warned: %s\n", qPrintable(message));
    std::fflush(stderr);
}

inline void failChildOnQtWarnings() {
    defaultHandler() = qInstallMessageHandler(&note);
}

// The exit code of a child whose own work came out as `done` says.
inline int exitCode(bool done) {
    return done && !anySeen() ? 0 : 1;
}

}  // namespace childwarnings
