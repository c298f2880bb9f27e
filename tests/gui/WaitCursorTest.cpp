#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>

#include "platform/WaitCursor.h"

namespace {

bool hourglassShown() {
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
}

}  // namespace

// A handler that shows the hourglass may call one that shows it too: the pointer stays the hourglass until
// the outer guard ends, however the inner one ends, and each guard restores once only.
TEST(WaitCursor, NestedGuardsKeepTheOuterHourglassUntilTheOuterEnds) {
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    {
        WaitCursor outer;
        EXPECT_TRUE(hourglassShown());
        {
            WaitCursor inner;
            inner.release();  // early, before a message box
            EXPECT_TRUE(hourglassShown());
        }
        EXPECT_TRUE(hourglassShown()) << "an inner guard released early restored again at its end";
        { const WaitCursor inner; }
        EXPECT_TRUE(hourglassShown());
        outer.release();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // A pointer set before the guards comes back when they end.
    QApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
    {
        const WaitCursor outer;
        WaitCursor inner;
        inner.release();
        EXPECT_TRUE(hourglassShown());
    }
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
