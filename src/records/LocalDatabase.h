#pragma once

#include <QSqlDatabase>
#include <QString>

// One short-lived connection to the local database file, opened read-write without ever creating it.
// isOpen() is false for a missing file or one that is no database.
class LocalDatabase {
public:
    explicit LocalDatabase(const QString& filePath);
    ~LocalDatabase();
    LocalDatabase(const LocalDatabase&) = delete;
    LocalDatabase& operator=(const LocalDatabase&) = delete;

    bool isOpen() const { return open_; }
    QSqlDatabase& connection() { return db_; }

private:
    QString name_;
    QSqlDatabase db_;
    bool open_ = false;
};
