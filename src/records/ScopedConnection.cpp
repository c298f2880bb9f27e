#include "ScopedConnection.h"

#include <QUuid>

ScopedConnection::ScopedConnection(const QString& driver, const QString& namePrefix)
    : name_(namePrefix + QUuid::createUuid().toString(QUuid::WithoutBraces)),
      db_(QSqlDatabase::addDatabase(driver, name_)) {}

ScopedConnection::~ScopedConnection() {
    if (db_.isOpen()) db_.close();
    // Every copy of the handle must be gone before the name is removed.
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}
