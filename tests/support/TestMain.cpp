#include <gtest/gtest.h>

#include <QCoreApplication>

#include "QtWarningsFailTests.h"

// The main of the logic libraries' tests: no screen, no widgets.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    qtwarnings::failTestsOnQtWarnings();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
