#pragma once

#include <QSqlDatabase>
#include <QString>

#include "ScopedConnection.h"

// One short-lived connection to the local database file, opened read-write without ever creating it.
// isOpen() is false for a missing file or one that is no database.
class LocalDatabase {
public:
    explicit LocalDatabase(const QString& filePath);

    bool isOpen() const { return open_; }
    QSqlDatabase& connection() { return scoped_.connection(); }

private:
    ScopedConnection scoped_;
    bool open_ = false;
};
