#include "OnlineUpdate.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <optional>
#include <vector>

#include "DrawDatabase.h"
#include "ScopedConnection.h"

namespace {

// Without a login timeout a server that accepts the connection and never answers blocks for ever.
const QString kConnectOptions = QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=15");

QString braced(QString value) {
    return QLatin1Char('{') + value.replace(QLatin1Char('}'), QLatin1String("}}")) + QLatin1Char('}');
}

// The tests' driver keeps braces as part of server, database and login, so those are braced only when
// they could otherwise end the value early.
QString valueText(const QString& value) {
    const bool special = value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('{')) ||
                         value.contains(QLatin1Char('}')) ||
                         (!value.isEmpty() && (value.front().isSpace() || value.back().isSpace()));
    return special ? braced(value) : value;
}

// One connection to the draw server, released on every way out.
class RemoteConnection {
public:
    explicit RemoteConnection(const QString& connectionString)
        : scoped_(QStringLiteral("QODBC"), QStringLiteral("drawserver-")) {
        QSqlDatabase& db = scoped_.connection();
        // Credentials travel in the string only: Qt would append user name and password unquoted.
        db.setDatabaseName(connectionString);
        db.setConnectOptions(kConnectOptions);
        open_ = db.open();
    }

    bool isOpen() const { return open_; }
    QSqlDatabase& connection() { return scoped_.connection(); }

private:
    ScopedConnection scoped_;
    bool open_ = false;
};

struct RemoteDraw {
    qint64 issue = 0;
    QString number;  // k_haoma followed by k_s_hao
};

// The whole answer, newest first; nothing on a failed query or an issue that is no whole number.
std::optional<std::vector<RemoteDraw>> fetchDraws(RemoteConnection& remote, int typeId) {
    QSqlQuery query(remote.connection());
    query.setForwardOnly(true);
    if (!query.prepare(
            QStringLiteral("SELECT k_no, k_haoma, k_s_hao FROM lishi WHERE typeid = ? ORDER BY k_no DESC")))
        return std::nullopt;
    query.addBindValue(typeId);
    if (!query.exec()) return std::nullopt;
    std::vector<RemoteDraw> draws;
    while (query.next()) {
        bool isNumber = false;
        const qint64 issue = query.value(0).toLongLong(&isNumber);
        if (!isNumber) return std::nullopt;
        draws.push_back(RemoteDraw{issue, query.value(1).toString() + query.value(2).toString()});
    }
    if (query.lastError().isValid()) return std::nullopt;
    return draws;
}

}  // namespace

QString drawServerConnectionString(const DrawServerSettings& settings) {
    return QStringLiteral("driver={SQL SERVER};server=") + valueText(settings.serverName) +
           QStringLiteral(";database=") + valueText(settings.dbname) + QStringLiteral(";uid=") +
           valueText(settings.dbusername) + QStringLiteral(";pwd=") + braced(settings.dbPwd) +
           QStringLiteral(";TDS_Version=7.4;");
}

bool CheckConnect(const QString& server, const QString& database, const QString& login,
                  const QString& password) {
    RemoteConnection trial(drawServerConnectionString(DrawServerSettings{server, database, login, password}));
    return trial.isOpen();
}

OnlineUpdate::OnlineUpdate(QString localDatabasePath) : localDatabasePath_(std::move(localDatabasePath)) {}

bool OnlineUpdate::run(int typeId, const DrawServerSettings& settings, const Progress& progress) const {
    if (!CheckConnect(settings.serverName, settings.dbname, settings.dbusername, settings.dbPwd))
        return false;

    DrawDatabase::Writer local = DrawDatabase(localDatabasePath_).openWriter();
    if (!local.isOpen()) return false;

    RemoteConnection remote(drawServerConnectionString(settings));
    if (!remote.isOpen()) return false;
    const auto draws = fetchDraws(remote, typeId);
    if (!draws) return false;

    if (progress.rowsFetched) progress.rowsFetched(static_cast<int>(draws->size()));
    int stored = 0;
    for (const RemoteDraw& draw : *draws) {
        if (!local.SaveDraw(typeId, draw.issue, DrawColumns{.haoma = draw.number, .id = 1})) return false;
        ++stored;
        if (progress.rowStored) progress.rowStored(stored);
    }
    return true;
}
