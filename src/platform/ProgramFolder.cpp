#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QFileInfo>

ProgramFolder ProgramFolder::ofApplication() {
    return ProgramFolder(QCoreApplication::applicationDirPath(),
                         QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}
