#include "StartRecovery.h"

#include "SlipCommands.h"
#include "records/DrawDatabase.h"

StartRecovery recoverAtStart(const ProgramFolder& folder) {
    // The database first: the save's recovery reads its saved-slip rows.
    DrawDatabase(folder.databasePath()).restoreRollbackJournal();
    return StartRecovery{SlipCommands::recoverInterruptedSave(folder)};
}
