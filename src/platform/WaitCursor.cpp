#include "WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

// A program without a screen (the logic libraries' tests) has no pointer to change.
WaitCursor::WaitCursor() : active_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
    if (active_) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

WaitCursor::~WaitCursor() {
    release();
}

void WaitCursor::release() {
    if (!active_) return;
    active_ = false;
    QGuiApplication::restoreOverrideCursor();
}
