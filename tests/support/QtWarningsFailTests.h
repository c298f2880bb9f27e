#pragma once

#include <gtest/gtest.h>

#include <QtGlobal>
#include <cstdio>
#include <string>

// A Qt warning is a fault that no assertion looked at (a broken model, a misused connection): it fails the
// running test. Debug and info messages pass through; after a fatal message Qt still aborts the program.
// Installed once the application stands: what Qt says about the machine while starting (no runtime folder
// on CI) is no fault of a test.
namespace qtwarnings {

inline QtMessageHandler& defaultHandler() {
    static QtMessageHandler handler = nullptr;
    return handler;
}

inline const char* kindOf(QtMsgType type) {
    switch (type) {
        case QtWarningMsg:
            return "warning";
        case QtCriticalMsg:
            return "critical";
        case QtFatalMsg:
            return "fatal";
        default:
            return "message";
    }
}

inline void failTest(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtDebugMsg || type == QtInfoMsg) return defaultHandler()(type, context, message);
    const std::string text = message.toStdString();
    if (type == QtFatalMsg) {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::fprintf(stderr, "Qt fatal in %s.%s: %s\n", test ? test->test_suite_name() : "(no test)",
                     test ? test->name() : "", text.c_str());
        std::fflush(stderr);
        return;
    }
    ADD_FAILURE() << "Qt " << kindOf(type) << " [" << (context.category ? context.category : "default")
                  << "]: " << text;
}

inline void failTestsOnQtWarnings() {
    defaultHandler() = qInstallMessageHandler(&failTest);
}

}  // namespace qtwarnings
