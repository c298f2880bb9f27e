#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "FileReplacement.h"

ProgramFolder ProgramFolder::ofApplication() {
    return ProgramFolder(QCoreApplication::applicationDirPath(),
                         QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}

QStringList ProgramFolder::ownFiles() const {
    const QString database = databasePath();
    return {database,
            database + QStringLiteral("-journal"),
            database + QStringLiteral("-wal"),
            database + QStringLiteral("-shm"),
            settingsPath(),
            helpPath(),
            executablePath(),
            iconPath(),
            saveJournalPath(),
            FileReplacement::draftPathOf(saveJournalPath())};
}
