#include "LocalDatabase.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>

LocalDatabase::LocalDatabase(const QString& filePath)
    : name_(QStringLiteral("local-") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    if (filePath.isEmpty() || !QFileInfo(filePath).isFile()) return;
    QUrl url = QUrl::fromLocalFile(QFileInfo(filePath).absoluteFilePath());
    url.setQuery(QStringLiteral("mode=rw"));
    db_.setDatabaseName(url.toString(QUrl::FullyEncoded));
    db_.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=2000"));
    if (!db_.open()) return;
    // open() accepts a file that is no database; the first statement tells.
    QSqlQuery check(db_);
    open_ = check.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
}

LocalDatabase::~LocalDatabase() {
    if (db_.isOpen()) db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}
