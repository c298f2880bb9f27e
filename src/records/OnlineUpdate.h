#pragma once

#include <QString>
#include <QVariant>
#include <chrono>
#include <functional>
#include <optional>

#include "DrawServerSettings.h"

// The ODBC connection string for the draw server, or none when a setting holds "}" or a NUL character:
// FreeTDS ends a braced value at its first "}" and a C string at a NUL, so such a value could add,
// change or drop a keyword. Server, database and login are braced when they hold ";", "{" or blanks at an
// edge, the password always. A server given without ",port" (or "\instance") gets ",1433", SQL Server's
// default port: FreeTDS connects to none without one. TDS_Version=7.4 keeps FreeTDS from falling back to
// a protocol that sends the password in clear.
// The result holds the password: never show or log it.
std::optional<QString> drawServerConnectionString(const DrawServerSettings& settings);

// How long a login waits for the draw server's answer: without a limit a server that accepts the
// connection and never answers blocks for ever.
constexpr int DrawServerLoginTimeoutSeconds = 15;

// While an answer is awaited (as Qt opens the connection, or during the query), the connection is given up
// once the draw server has sent fewer than SilenceWatchdog::FloorBytes (1024) over this long: without a
// limit a server that stops sending in the middle of its answer, or only trickles, blocks for ever.
constexpr std::chrono::seconds DrawServerSilenceLimit{60};

// Opens and releases a trial connection to the draw server; false on any failure, and false without
// connecting when the settings give no connection string.
bool CheckConnect(const QString& server, const QString& database, const QString& login,
                  const QString& password, int loginTimeoutSeconds = DrawServerLoginTimeoutSeconds,
                  std::chrono::milliseconds silenceLimit = DrawServerSilenceLimit);

// The issue number that a remote k_no stands for: a whole number that fits 64 bits, read exactly (a
// decimal or floating value counts when its fraction is zero). None for NULL, a fraction, a value
// beyond 64 bits or a text that is no number.
std::optional<qint64> remoteIssueNumber(const QVariant& k_no);

// Copies every draw of one lottery from the draw server into the local draw table, newest first, one
// saved row at a time. Rows stored before a failure stay stored.
class OnlineUpdate {
public:
    struct Progress {
        std::function<void(int rowCount)> rowsFetched;  // the whole answer is in, before the first save
        std::function<void(int stored)> rowStored;
    };

    explicit OnlineUpdate(QString localDatabasePath,
                          std::chrono::milliseconds silenceLimit = DrawServerSilenceLimit);

    // False on any failure: refused settings (nothing is connected to), a setting that gives no connection
    // string, server unreachable, login refused, server silent or too slow for the limit, query failed, local
    // database missing or no draw database, a row without a sound issue number, one whose drawn number holds
    // a control character, a line break or a character outside the Basic Multilingual Plane, or one that
    // could not be stored.
    bool run(int typeId, const DrawServerSettings& settings, const Progress& progress = {}) const;

private:
    QString localDatabasePath_;
    std::chrono::milliseconds silenceLimit_;
};
