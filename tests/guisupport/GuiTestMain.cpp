#include <gtest/gtest.h>

#include <QApplication>

#include "gui/ApplicationStyle.h"
#include "support/QtWarningsFailTests.h"

// The main of the window and model tests.
int main(int argc, char** argv) {
    // Test discovery runs the binary without CTest's environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qtwarnings::failTestsOnQtWarnings();
    applyApplicationFont(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
