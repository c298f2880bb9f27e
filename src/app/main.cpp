/*
 * Starts the program. It sets the application font and the standard Chinese translations, and
 * creates the real dialogs, shell and clock. It repairs the program folder through start recovery,
 * then shows the main window with all of these and runs the event loop.
 */
#include <QApplication>
#include <QTranslator>

#include "betting/StartRecovery.h"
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
    // Held until main returns, because a QTranslator takes itself out of the application when it
    // is destroyed.
    const std::unique_ptr<QTranslator> translations = installStandardChineseTranslations();
    MessageBoxDialogs dialogs;
    DesktopShell shell;
    SystemClock clock;
    const ProgramFolder folder = ProgramFolder::ofApplication();
    // Before anything reads the folder: what a killed update or save left is put right.
    const StartRecovery recovered = recoverAtStart(folder);
    // Declared after the services it borrows, so it is destroyed before them.
    frmMain window(folder, dialogs, shell, clock, recovered);
    window.show();
    return app.exec();
}
