#pragma once

#include <QString>
#include <QVariantList>

#include "records/DrawServerSettings.h"

// The private PostgreSQL server that the test fixture started (tests/online/postgres-server), reached
// through psqlODBC registered as "SQL SERVER". Its port reaches the driver through PGPORT.
class StandInServer {
public:
    // Reads the fixture's state and points this process's ODBC and PGPORT at the server. Call before the
    // first ODBC call of the process.
    static const StandInServer& get();

    QString port;
    DrawServerSettings settings;  // server, database, login and password of the draw server account

    // The same server with another of its databases: lotdb_double, lotdb_numeric and lotdb_text hold a
    // lishi whose k_no is double precision, numeric or varchar (postgres-server).
    StandInServer withDatabase(const QString& database) const;

    // Runs one statement on the server as the draw server account.
    void exec(const QString& sql, const QVariantList& values = {}) const;
    void addDraw(int typeId, qint64 issue, const QVariant& haoma, const QVariant& sHao) const;
};

// A loopback port that nothing listens on.
QString closedPort();
