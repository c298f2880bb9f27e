// One save of the nine bets as the user's file, in a process of its own, which the crash tests run under
// strace and kill at a call they pick:
//   SlipSaveChild PROGRAM_FOLDER CHOSEN_FILE
// saves into PROGRAM_FOLDER, with CHOSEN_FILE as the answer of the Save As dialog, and exits with 0 when
// the save went through. With --start first, the program's start runs before: it prints what the start's
// recovery left ("clean", "waiting", "busy" or "blocked"), then saves when a CHOSEN_FILE is given (and
// prints the message the save showed), or exits with 0:
//   SlipSaveChild --start PROGRAM_FOLDER [CHOSEN_FILE]
#include <QCoreApplication>
#include <cstdio>
#include <cstring>

#include "betting/SlipCommands.h"
#include "betting/SlipTestSupport.h"
#include "betting/StartRecovery.h"
#include "fixtures/RecordingDialogs.h"
#include "fixtures/RecordingShell.h"
#include "support/FixedClock.h"
#include "support/QtWarningsFailChild.h"

namespace {

const char* nameOf(FileReplacement::Recovery recovery) {
    switch (recovery) {
        case FileReplacement::Recovery::Clean:
            return "clean";
        case FileReplacement::Recovery::Waiting:
            return "waiting";
        case FileReplacement::Recovery::Busy:
            return "busy";
        case FileReplacement::Recovery::Blocked:
            return "blocked";
    }
    return "?";
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    childwarnings::failChildOnQtWarnings();
    const bool start = argc >= 2 && std::strcmp(argv[1], "--start") == 0;
    const int first = start ? 2 : 1;
    if (argc - first != 2 && !(start && argc - first == 1)) {
        std::fputs("usage: SlipSaveChild [--start] PROGRAM_FOLDER CHOSEN_FILE\n", stderr);
        return 2;
    }
    const ProgramFolder folder(QString::fromLocal8Bit(argv[first]));
    if (start) {
        std::printf("%s\n", nameOf(recoverAtStart(folder).save));
        std::fflush(stdout);
        if (argc - first == 1) return childwarnings::exitCode(true);
    }
    RecordingDialogs dialogs;
    RecordingShell shell;
    const FixedClock clock{kMoment};
    dialogs.answerSaveAs(QString::fromLocal8Bit(argv[first + 1]));
    const bool saved = SlipCommands(folder, dialogs, shell, clock).saveSlip(betsOf(kNineBets), kQxc);
    if (start) std::printf("%s\n", dialogs.texts().join(QLatin1Char('|')).toUtf8().constData());
    return childwarnings::exitCode(saved);
}
