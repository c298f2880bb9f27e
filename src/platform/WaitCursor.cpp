#include "WaitCursor.h"

#include <QGuiApplication>
#include <QCursor>

WaitCursor::WaitCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

WaitCursor::~WaitCursor() { release(); }

void WaitCursor::release() {
    if (!active_) return;
    active_ = false;
    QGuiApplication::restoreOverrideCursor();
}
