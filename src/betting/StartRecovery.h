#pragma once

#include "platform/FileReplacement.h"
#include "platform/ProgramFolder.h"

// What the program's start puts right before anything reads its folder: the database back in its rollback
// journal where a killed online update left it in its log, then a save that a crash cut short made all of
// it or none of it.
struct StartRecovery {
    // What is left of an interrupted save: Waiting while a file of it waits for its folder, Blocked while
    // a journal stands that is not to be acted on (保存 then fails until it is removed).
    FileReplacement::Recovery save = FileReplacement::Recovery::Clean;
};

StartRecovery recoverAtStart(const ProgramFolder& folder);
