#pragma once

#include <QProcessEnvironment>

// This process's environment for a child in which the sanitizer build's leak check cannot run: that check
// stops the world with ptrace from a thread of its own, which a traced process, or one at its process
// limit, cannot have. Everything else the sanitizer checks stays on.
inline QProcessEnvironment environmentWithoutLeakCheck() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(
        QStringLiteral("ASAN_OPTIONS"),
        (sanitizer.isEmpty() ? QString() : sanitizer + QLatin1Char(':')) + QStringLiteral("detect_leaks=0"));
    return environment;
}
