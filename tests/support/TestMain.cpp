#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>

#include "gui/ApplicationStyle.h"

namespace {

QtMessageHandler qtDefaultHandler = nullptr;

const char* kindOf(QtMsgType type) {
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

// A Qt warning is a fault that no assertion looked at (a broken model, a misused connection): it fails the
// running test. Debug and info messages pass through; after a fatal message Qt still aborts the program.
void failTestOnQtWarning(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtDebugMsg || type == QtInfoMsg) return qtDefaultHandler(type, context, message);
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

}  // namespace

int main(int argc, char** argv) {
    // Test discovery runs the binary without CTest's environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Installed once the application stands: what Qt says about the machine while starting (no runtime
    // folder on CI) is no fault of a test.
    qtDefaultHandler = qInstallMessageHandler(failTestOnQtWarning);
    applyApplicationFont(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
