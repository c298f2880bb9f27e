#include "LocalDatabase.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QUrl>

LocalDatabase::LocalDatabase(const QString& filePath, Access access)
    : scoped_(QStringLiteral("QSQLITE"), QStringLiteral("local-")) {
    if (filePath.isEmpty() || !QFileInfo(filePath).isFile()) return;
    QSqlDatabase& db = scoped_.connection();
    QUrl url = QUrl::fromLocalFile(QFileInfo(filePath).absoluteFilePath());
    url.setQuery(access == Access::ReadOnly ? QStringLiteral("mode=ro") : QStringLiteral("mode=rw"));
    db.setDatabaseName(url.toString(QUrl::FullyEncoded));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=2000"));
    if (!db.open()) return;
    // open() accepts a file that is no database; the first statement tells.
    QSqlQuery check(db);
    open_ = check.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
}
