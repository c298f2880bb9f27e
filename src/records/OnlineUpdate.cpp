#include "OnlineUpdate.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "DrawDatabase.h"
#include "OneLineText.h"
#include "ScopedConnection.h"
#include "platform/SilenceWatchdog.h"

namespace {

const QString kDefaultPort = QStringLiteral(",1433");

// No value may hold "}": FreeTDS would end the braced value there and read what follows as keywords.
bool canBeCarried(const QString& value) {
    return !value.contains(QLatin1Char('}')) && !value.contains(QChar(0));
}

QString braced(const QString& value) {
    return QLatin1Char('{') + value + QLatin1Char('}');
}

// The tests' driver keeps braces as part of server, database and login, so those are braced only when
// they could otherwise end the value early.
QString valueText(const QString& value) {
    const bool special = value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('{')) ||
                         (!value.isEmpty() && (value.front().isSpace() || value.back().isSpace()));
    return special ? braced(value) : value;
}

// FreeTDS reads "host,port" and "host\instance" (the port then comes from the server's browser); a bare
// host it does not connect to at all.
QString serverWithPort(const QString& serverName) {
    if (serverName.isEmpty() || serverName.contains(QLatin1Char(',')) ||
        serverName.contains(QLatin1Char('\\')))
        return serverName;
    return serverName + kDefaultPort;
}

// The host that the driver connects to, and the port where the setting names one: "host,port". A named
// instance's port comes from the server's browser; a host alone FreeTDS reaches on 1433, but the tests'
// stand-in driver on the port its environment gives, so there the address alone marks the connection.
struct ServerEndpoint {
    std::string host;
    std::optional<std::uint16_t> port;
};

ServerEndpoint endpointOf(const QString& serverName) {
    qsizetype end = 0;
    while (end < serverName.size() && serverName[end] != QLatin1Char(',') &&
           serverName[end] != QLatin1Char('\\'))
        ++end;
    ServerEndpoint endpoint{serverName.left(end).toStdString(), std::nullopt};
    if (end < serverName.size() && serverName[end] == QLatin1Char(',')) {
        bool isNumber = false;
        const ushort port = serverName.mid(end + 1).toUShort(&isNumber);
        if (isNumber) endpoint.port = port;
    }
    return endpoint;
}

// One connection to the draw server, released on every way out. From before the login to the end of the
// remote work a watchdog ends the session once the server sends less than its floor over the limit: the
// login timeout covers only the login, and Qt asks the server more as it opens.
class RemoteConnection {
public:
    RemoteConnection(const ServerEndpoint& server, const QString& connectionString, int loginTimeoutSeconds,
                     std::chrono::milliseconds silenceLimit)
        : scoped_(QStringLiteral("QODBC"), QStringLiteral("drawserver-")),
          watchdog_(silenceLimit, server.host, server.port) {
        QSqlDatabase& db = scoped_.connection();
        // Credentials travel in the string only: Qt would append user name and password unquoted.
        db.setDatabaseName(connectionString);
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(loginTimeoutSeconds));
        open_ = db.open();
    }
    ~RemoteConnection() { watchdog_.stop(); }  // before the driver closes its sockets
    RemoteConnection(const RemoteConnection&) = delete;
    RemoteConnection& operator=(const RemoteConnection&) = delete;

    bool isOpen() const { return open_ && !watchdog_.fired(); }
    QSqlDatabase& connection() { return scoped_.connection(); }
    // Nothing more is awaited from the server. False when the watchdog ended the session: whatever the
    // driver returned may then be cut short.
    bool finishRemoteWork() {
        watchdog_.stop();
        return !watchdog_.fired();
    }

private:
    ScopedConnection scoped_;
    SilenceWatchdog watchdog_;
    bool open_ = false;
};

struct RemoteDraw {
    std::optional<qint64> issue;  // none when k_no is no sound issue number
    QString number;               // k_haoma followed by k_s_hao
};

// The whole answer, newest first; nothing on a failed query.
std::optional<std::vector<RemoteDraw>> fetchDraws(RemoteConnection& remote, int typeId) {
    QSqlQuery query(remote.connection());
    query.setForwardOnly(true);
    // Decimal and floating columns arrive as the driver's text, so no value is rounded on the way.
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!query.prepare(
            QStringLiteral("SELECT k_no, k_haoma, k_s_hao FROM lishi WHERE typeid = ? ORDER BY k_no DESC")))
        return std::nullopt;
    query.addBindValue(typeId);
    const bool executed = query.exec();
    std::vector<RemoteDraw> draws;
    while (executed && query.next())
        draws.push_back(RemoteDraw{remoteIssueNumber(query.value(0)),
                                   query.value(1).toString() + query.value(2).toString()});
    const bool complete = executed && !query.lastError().isValid();
    if (!remote.finishRemoteWork() || !complete) return std::nullopt;
    return draws;
}

std::optional<qint64> issueOfDouble(double value) {
    // 2^63 is exact as a double; every double below it and at least -2^63 converts without overflow.
    constexpr double kLimit = 9223372036854775808.0;
    if (!std::isfinite(value) || std::trunc(value) != value || value < -kLimit || value >= kLimit)
        return std::nullopt;
    return static_cast<qint64>(value);
}

// A whole number written in decimal: an optional sign, digits, and an optional decimal point followed by
// zeros only; blanks at the ends (a padded char column) are allowed. A floating column's text may have an
// exponent ("-5e+15"): it is the driver's exact text of a double, read back as that double.
std::optional<qint64> issueOfText(const QString& text) {
    QStringView digits = QStringView(text).trimmed();
    if (digits.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
        bool isNumber = false;
        const double value = digits.toDouble(&isNumber);
        return isNumber ? issueOfDouble(value) : std::nullopt;
    }
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    if (point >= 0) {
        for (const QChar c : digits.mid(point + 1))
            if (c != QLatin1Char('0')) return std::nullopt;
        digits = digits.left(point);
    }
    const QStringView unsigned_ =
        digits.startsWith(QLatin1Char('+')) || digits.startsWith(QLatin1Char('-')) ? digits.mid(1) : digits;
    if (unsigned_.isEmpty()) return std::nullopt;
    for (const QChar c : unsigned_)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    bool fits = false;
    const qint64 issue = digits.toLongLong(&fits);
    if (!fits) return std::nullopt;
    return issue;
}

}  // namespace

std::optional<qint64> remoteIssueNumber(const QVariant& k_no) {
    if (k_no.isNull()) return std::nullopt;
    switch (k_no.typeId()) {
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::Short:
        case QMetaType::Int:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::UChar:
        case QMetaType::UShort:
        case QMetaType::UInt:
            return k_no.toLongLong();
        case QMetaType::ULong:
        case QMetaType::ULongLong: {
            const qulonglong value = k_no.toULongLong();
            if (value > static_cast<qulonglong>(std::numeric_limits<qint64>::max())) return std::nullopt;
            return static_cast<qint64>(value);
        }
        case QMetaType::Float:
        case QMetaType::Double:
            return issueOfDouble(k_no.toDouble());
        case QMetaType::QString:
        case QMetaType::QByteArray:
            return issueOfText(k_no.toString());
        default:
            return std::nullopt;
    }
}

std::optional<QString> drawServerConnectionString(const DrawServerSettings& settings) {
    for (const QString* value :
         {&settings.serverName, &settings.dbname, &settings.dbusername, &settings.dbPwd})
        if (!canBeCarried(*value)) return std::nullopt;
    return QStringLiteral("driver={SQL SERVER};server=") + valueText(serverWithPort(settings.serverName)) +
           QStringLiteral(";database=") + valueText(settings.dbname) + QStringLiteral(";uid=") +
           valueText(settings.dbusername) + QStringLiteral(";pwd=") + braced(settings.dbPwd) +
           QStringLiteral(";TDS_Version=7.4;");
}

bool CheckConnect(const QString& server, const QString& database, const QString& login,
                  const QString& password, int loginTimeoutSeconds, std::chrono::milliseconds silenceLimit) {
    const auto connectionString =
        drawServerConnectionString(DrawServerSettings{server, database, login, password});
    if (!connectionString) return false;
    RemoteConnection trial(endpointOf(server), *connectionString, loginTimeoutSeconds, silenceLimit);
    return trial.isOpen() && trial.finishRemoteWork();
}

OnlineUpdate::OnlineUpdate(QString localDatabasePath, std::chrono::milliseconds silenceLimit)
    : localDatabasePath_(std::move(localDatabasePath)), silenceLimit_(silenceLimit) {}

bool OnlineUpdate::run(int typeId, const DrawServerSettings& settings, const Progress& progress) const {
    // Nothing of a refused settings file is read, and empty settings would still reach a driver's default
    // host.
    if (settings.refused) return false;
    const auto connectionString = drawServerConnectionString(settings);
    if (!connectionString) return false;
    if (!CheckConnect(settings.serverName, settings.dbname, settings.dbusername, settings.dbPwd,
                      DrawServerLoginTimeoutSeconds, silenceLimit_))
        return false;

    DrawDatabase::Writer local = DrawDatabase(localDatabasePath_).openWriter();
    if (!local.isOpen()) return false;

    RemoteConnection remote(endpointOf(settings.serverName), *connectionString, DrawServerLoginTimeoutSeconds,
                            silenceLimit_);
    if (!remote.isOpen()) return false;
    const auto draws = fetchDraws(remote, typeId);
    if (!draws) return false;

    if (progress.rowsFetched) progress.rowsFetched(static_cast<int>(draws->size()));
    int stored = 0;
    for (const RemoteDraw& draw : *draws) {
        // A row without a sound issue number cannot be stored: the run ends there, like any row that fails.
        // So does a drawn number that would not stay one line of whole characters in the history windows,
        // the filter's previous-draw rows and the slips.
        if (!draw.issue || !isOneLineText(draw.number)) return false;
        if (!local.SaveDraw(typeId, *draw.issue, DrawColumns{.haoma = draw.number, .id = 1})) return false;
        ++stored;
        if (progress.rowStored) progress.rowStored(stored);
    }
    return true;
}
