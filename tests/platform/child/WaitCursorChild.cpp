// Hourglass guards in a process without any application object, where Qt ends the process at the first
// cursor it is asked for. Prints "unchanged" and exits with 0 when the guards left the pointer alone; any
// message from Qt ends it with 3.

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

#include "platform/WaitCursor.h"

int main() {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        std::fprintf(stderr, "Qt: %s\n", qPrintable(text));
        std::_Exit(3);
    });
    {
        WaitCursor outer;
        {
            WaitCursor inner;
            inner.release();
        }
        outer.release();
    }
    std::puts("unchanged");
    return 0;
}
