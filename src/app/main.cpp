#include <QApplication>
#include <QTranslator>

#include "gui/ApplicationStyle.h"
#include "gui/MessageBoxDialogs.h"
#include "gui/StandardTranslations.h"
#include "gui/frmMain.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/Shell.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    applyApplicationFont(app);
    const std::unique_ptr<QTranslator> translations = installStandardChineseTranslations();
    MessageBoxDialogs dialogs;
    DesktopShell shell;
    SystemClock clock;
    frmMain window(ProgramFolder::ofApplication(), dialogs, shell, clock);
    window.show();
    return app.exec();
}
