#include <QApplication>

#include "gui/MessageBoxDialogs.h"
#include "gui/frmMain.h"
#include "gui/ApplicationStyle.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/Shell.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    applyApplicationFont(app);
    MessageBoxDialogs dialogs;
    DesktopShell shell;
    SystemClock clock;
    frmMain window(ProgramFolder::ofApplication(), dialogs, shell, clock);
    window.show();
    return app.exec();
}
