#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>

#include "platform/WaitCursor.h"

// The logic that shows the hourglass runs in programs without a screen too (these tests): there the guard
// does nothing.
TEST(WaitCursor, WithoutAGuiApplicationChangesNothing) {
    ASSERT_EQ(qobject_cast<QGuiApplication*>(QCoreApplication::instance()), nullptr);
    WaitCursor outer;
    {
        WaitCursor inner;
        inner.release();
    }
    outer.release();
    SUCCEED();
}
