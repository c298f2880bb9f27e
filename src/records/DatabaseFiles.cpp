/*
 * Builds the paths of the files SQLite keeps beside a database by appending fixed suffixes to its
 * path, and finds the resolved path SQLite names them after; ownFilesOf adds those side files to
 * the folder's own list.
 */
#include "DatabaseFiles.h"

#include <QFileInfo>

namespace databasefiles {

QString journalPathOf(const QString& databasePath) {
    return databasePath + QStringLiteral("-journal");
}

QString logPathOf(const QString& databasePath) {
    return databasePath + QStringLiteral("-wal");
}

QString logIndexPathOf(const QString& databasePath) {
    return databasePath + QStringLiteral("-shm");
}

QStringList sideFilePathsOf(const QString& databasePath) {
    return {journalPathOf(databasePath), logPathOf(databasePath), logIndexPathOf(databasePath)};
}

QString resolvedPathOf(const QString& databasePath) {
    // An empty path short-circuits; canonicalFilePath also yields empty when nothing stands at the
    // name.
    return databasePath.isEmpty() ? QString() : QFileInfo(databasePath).canonicalFilePath();
}

QStringList ownFilesOf(const ProgramFolder& folder) {
    return folder.ownFiles() + sideFilePathsOf(folder.databasePath());
}

}  // namespace databasefiles
