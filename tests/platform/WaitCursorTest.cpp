#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>

#include "platform/WaitCursor.h"

// The logic that shows the hourglass runs in programs without a screen too (these tests): there the guard
// leaves the pointer alone. Without a QGuiApplication Qt cannot be asked for the override cursor (asking is
// itself undefined), but setting one shows: with no application object at all Qt ends the process at the
// first cursor, and on a QCoreApplication (this process) it writes past the application's data, which the
// sanitizer build reports; any Qt warning fails the test too.
TEST(WaitCursor, WithoutAGuiApplicationChangesNothing) {
    ASSERT_EQ(qobject_cast<QGuiApplication*>(QCoreApplication::instance()), nullptr);
    {
        WaitCursor outer;
        {
            WaitCursor inner;
            inner.release();
        }
        outer.release();
    }

    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QStringLiteral(TAVREX_WAIT_CURSOR_CHILD), {});
    ASSERT_TRUE(child.waitForFinished(20000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_EQ(child.readAll(), "unchanged\n");
}
