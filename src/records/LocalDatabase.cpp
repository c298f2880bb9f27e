#include "LocalDatabase.h"

#include <sys/stat.h>

#include <QFile>
#include <QSqlQuery>
#include <QUrl>
#include <cerrno>

#include "DatabaseFiles.h"
#include "platform/TrustedFile.h"

namespace {

enum class Standing { Nothing, OwnRegularFile, OwnOther, AnotherUsers };

// What the name leads to, looked at without opening it, so that nothing there is waited on.
Standing standingAt(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return errno == ENOENT ? Standing::Nothing : Standing::OwnOther;
    if (ownedByAnotherUser(status)) return Standing::AnotherUsers;
    return S_ISREG(status.st_mode) ? Standing::OwnRegularFile : Standing::OwnOther;
}

// SQLite takes what stands at the side files' names as its own: it rolls a hot journal into the file
// before its first read, and reads a log's pages as the file's. One that another user put there is never
// taken.
bool sideFilesMayBeUsed(const QString& databasePath) {
    const QString journal = databasefiles::journalPathOf(databasePath);
    for (const QString& path : databasefiles::sideFilePathsOf(databasePath)) {
        const Standing standing = standingAt(path);
        // Before its first read SQLite looks for a journal left hot, opening whatever stands at the
        // journal's name without O_NONBLOCK: a pipe there waits for a writer for ever. Only a regular file
        // is a journal.
        if (standing == Standing::AnotherUsers || (path == journal && standing == Standing::OwnOther))
            return false;
    }
    return true;
}

}  // namespace

LocalDatabase::LocalDatabase(const QString& filePath, Access access)
    : scoped_(QStringLiteral("QSQLITE"), QStringLiteral("local-")) {
    const QString resolved = databasefiles::resolvedPathOf(filePath);
    if (resolved.isEmpty() || standingAt(resolved) != Standing::OwnRegularFile ||
        !sideFilesMayBeUsed(resolved))
        return;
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
