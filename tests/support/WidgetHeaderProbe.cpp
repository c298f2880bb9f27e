// Built as a logic library's test is built, this must not compile: those tests have no widget headers.
#include <QWidget>

#include "betting/FilterRun.h"

int widgetHeaderProbe() {
    QWidget window;
    return window.width();
}
