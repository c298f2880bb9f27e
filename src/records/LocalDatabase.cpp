#include "LocalDatabase.h"

#include <sys/stat.h>

#include <QFile>
#include <QSqlQuery>
#include <QUrl>
#include <cerrno>

#include "DatabaseFiles.h"

namespace {

enum class Standing { Nothing, RegularFile, SomethingElse };

// What the name leads to, looked at without opening it, so that nothing there is waited on.
Standing standingAt(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return errno == ENOENT ? Standing::Nothing : Standing::SomethingElse;
    return S_ISREG(status.st_mode) ? Standing::RegularFile : Standing::SomethingElse;
}

}  // namespace

LocalDatabase::LocalDatabase(const QString& filePath, Access access)
    : scoped_(QStringLiteral("QSQLITE"), QStringLiteral("local-")) {
    const QString resolved = databasefiles::resolvedPathOf(filePath);
    if (resolved.isEmpty() || standingAt(resolved) != Standing::RegularFile) return;
    // Before its first read SQLite looks for a journal left hot, opening whatever stands at the journal's
    // name without O_NONBLOCK: a pipe there waits for a writer for ever. Only a regular file is a journal.
    if (standingAt(databasefiles::journalPathOf(resolved)) == Standing::SomethingElse) return;
    QSqlDatabase& db = scoped_.connection();
    QUrl url = QUrl::fromLocalFile(resolved);
    url.setQuery(access == Access::ReadOnly ? QStringLiteral("mode=ro") : QStringLiteral("mode=rw"));
    db.setDatabaseName(url.toString(QUrl::FullyEncoded));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=2000"));
    if (!db.open()) return;
    // open() accepts a file that is no database; the first statement tells.
    QSqlQuery check(db);
    open_ = check.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
}
