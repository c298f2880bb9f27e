#pragma once

#include <QString>
#include <QStringList>

#include "platform/ProgramFolder.h"

// The files SQLite keeps beside a database file while it writes to it, named after the file: its rollback
// journal, its write-ahead log and the log's shared index. SQLite names them after the path it opened with
// every link in it resolved.
namespace databasefiles {

QString journalPathOf(const QString& databasePath);
QString logPathOf(const QString& databasePath);
QString logIndexPathOf(const QString& databasePath);
// The three, in that order.
QStringList sideFilePathsOf(const QString& databasePath);
// The path SQLite opens for databasePath, with every link in it resolved: the one its side files are named
// after. Empty when nothing stands at the name.
QString resolvedPathOf(const QString& databasePath);
// Every file of the program folder that no slip may replace: the program's own (ProgramFolder::ownFiles)
// and its database's side files.
QStringList ownFilesOf(const ProgramFolder& folder);

}  // namespace databasefiles
