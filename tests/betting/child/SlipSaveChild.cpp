// One save of the nine bets as the user's file, in a process of its own, which the crash tests run under
// strace and kill at a call they pick:
//   SlipSaveChild PROGRAM_FOLDER CHOSEN_FILE
// saves into PROGRAM_FOLDER, with CHOSEN_FILE as the answer of the Save As dialog, and exits with 0 when
// the save went through.
#include <QCoreApplication>
#include <cstdio>

#include "betting/SlipCommands.h"
#include "betting/SlipTestSupport.h"
#include "fixtures/RecordingDialogs.h"
#include "fixtures/RecordingShell.h"
#include "support/FixedClock.h"
#include "support/QtWarningsFailChild.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    childwarnings::failChildOnQtWarnings();
    if (argc != 3) {
        std::fputs("usage: SlipSaveChild PROGRAM_FOLDER CHOSEN_FILE\n", stderr);
        return 2;
    }
    RecordingDialogs dialogs;
    RecordingShell shell;
    const FixedClock clock{kMoment};
    dialogs.answerSaveAs(QString::fromLocal8Bit(argv[2]));
    const bool saved = SlipCommands(ProgramFolder(QString::fromLocal8Bit(argv[1])), dialogs, shell, clock)
                           .saveSlip(betsOf(kNineBets), kQxc);
    return childwarnings::exitCode(saved);
}
