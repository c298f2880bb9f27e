#pragma once

#include <QString>
#include <functional>

#include "DrawServerSettings.h"

// The ODBC connection string for the draw server. No value can add a keyword: server, database and login
// are braced when they hold ";", "{", "}" or blanks at an edge, the password always, with "}" doubled.
// TDS_Version=7.4 keeps FreeTDS from falling back to a protocol that sends the password in clear.
// The result holds the password: never show or log it.
QString drawServerConnectionString(const DrawServerSettings& settings);

// Opens and releases a trial connection to the draw server; false on any failure.
bool CheckConnect(const QString& server, const QString& database, const QString& login,
                  const QString& password);

// Copies every draw of one lottery from the draw server into the local draw table, newest first, one
// saved row at a time. Rows stored before a failure stay stored.
class OnlineUpdate {
public:
    struct Progress {
        std::function<void(int rowCount)> rowsFetched;  // the whole answer is in, before the first save
        std::function<void(int stored)> rowStored;
    };

    explicit OnlineUpdate(QString localDatabasePath);

    // False on any failure: server unreachable, login refused, query failed, local database missing or
    // unreadable, a row that could not be stored.
    bool run(int typeId, const DrawServerSettings& settings, const Progress& progress = {}) const;

private:
    QString localDatabasePath_;
};
