/*
 * Derives the program folder from the running executable, and lists the files the program itself
 * owns.
 */
#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "FileReplacement.h"

ProgramFolder ProgramFolder::ofApplication() {
    return ProgramFolder(QCoreApplication::applicationDirPath(),
                         QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}

QStringList ProgramFolder::ownFiles() const {
    // The save journal's draft name is listed too, so no slip may take it.
    return {databasePath(),
            settingsPath(),
            helpPath(),
            executablePath(),
            iconPath(),
            saveJournalPath(),
            FileReplacement::draftPathOf(saveJournalPath())};
}
