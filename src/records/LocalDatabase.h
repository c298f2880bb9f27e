#pragma once

#include <QSqlDatabase>
#include <QString>

#include "ScopedConnection.h"

// One short-lived connection to the local database file, opened without ever creating it: read-write, or
// read-only for a look that must leave the file as it is. isOpen() is false for a missing file or one that
// is no database, and without waiting when anything but a regular file stands at the file's name or its
// journal's (a pipe, a device, a folder). Nor is it opened when the file, or a side file SQLite would take
// as its own, belongs to another user (root aside).
class LocalDatabase {
public:
    enum class Access { ReadWrite, ReadOnly };

    explicit LocalDatabase(const QString& filePath, Access access = Access::ReadWrite);

    bool isOpen() const { return open_; }
    QSqlDatabase& connection() { return scoped_.connection(); }

private:
    ScopedConnection scoped_;
    bool open_ = false;
};
