#pragma once

#include <QSqlDatabase>
#include <QString>

// A Qt SQL connection under a name of its own, closed and removed when it goes out of scope.
class ScopedConnection {
public:
    ScopedConnection(const QString& driver, const QString& namePrefix);
    ~ScopedConnection();
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;

    QSqlDatabase& connection() { return db_; }

private:
    QString name_;
    QSqlDatabase db_;
};
