/*
 * Finds the PostgreSQL server that the ctest fixture started, using a server.env file of KEY=value
 * lines in the folder named by TAVREX_PG_STATE. It then sets this process's environment so that
 * ODBC and libpq reach that server on loopback. get loads the server once and keeps it. exec opens
 * a throwaway ODBC connection under a fresh name for each statement, and addDraw is one such
 * insert. closedPort gives a loopback port with nothing listening on it.
 */
#include "StandInServer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <QUuid>

#include "records/OnlineUpdate.h"

namespace {

StandInServer load() {
    StandInServer server;
    const QString state = qEnvironmentVariable("TAVREX_PG_STATE");
    QFile env(QDir(state).filePath(QStringLiteral("server.env")));
    // If there is no state folder or the file cannot be read, the failure is recorded and a server
    // with empty settings is returned.
    if (state.isEmpty() || !env.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ADD_FAILURE() << "no stand-in server: run these tests through ctest, which starts it";
        return server;
    }
    QTextStream in(&env);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const QString key = line.section(QLatin1Char('='), 0, 0);
        // Taking every section from the first '=' onward keeps any '=' inside the value, such as
        // one in a password.
        const QString value = line.section(QLatin1Char('='), 1);
        if (key == QLatin1String("TAVREX_PG_PORT")) server.port = value;
        if (key == QLatin1String("TAVREX_PG_DATABASE")) server.settings.dbname = value;
        if (key == QLatin1String("TAVREX_PG_LOGIN")) server.settings.dbusername = value;
        if (key == QLatin1String("TAVREX_PG_PASSWORD")) server.settings.dbPwd = value;
    }
    server.settings.serverName = QStringLiteral("127.0.0.1");
    // ODBCSYSINI points the unixODBC driver manager at the fixture's folder for its configuration
    // files.
    qputenv("ODBCSYSINI", QFile::encodeName(state));
    qputenv("PGPORT", server.port.toLatin1());
    // The connection string's server "127.0.0.1,1433" (the default port added for SQL Server) reads to
    // libpq as two hosts, and after a failed first attempt libpq would try "1433" as the address 0.0.5.153,
    // off this machine. Pinning both hosts' addresses keeps every attempt on loopback.
    qputenv("PGHOSTADDR", "127.0.0.1,127.0.0.1");
    return server;
}

}  // namespace

const StandInServer& StandInServer::get() {
    // A function-local static, so load runs once, on the first call; later calls only restore
    // PGPORT.
    static const StandInServer server = load();
    qputenv("PGPORT", server.port.toLatin1());  // a test may have pointed it elsewhere
    return server;
}

StandInServer StandInServer::withDatabase(const QString& database) const {
    StandInServer other = *this;
    other.settings.dbname = database;
    return other;
}

void StandInServer::exec(const QString& sql, const QVariantList& values) const {
    // A fresh name for each call means no two statements share, or clash over, a named connection.
    const QString name = QUuid::createUuid().toString();
    {
        // The QSqlDatabase and QSqlQuery live in an inner block because both must be destroyed
        // before removeDatabase is called.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
        // When no connection string can be made, the name is empty, so open fails and the failure
        // is reported.
        db.setDatabaseName(drawServerConnectionString(settings).value_or(QString()));
        if (!db.open()) {
            ADD_FAILURE() << "stand-in server: " << db.lastError().text().toStdString();
        } else {
            QSqlQuery query(db);
            query.prepare(sql);
            // The values are bound to the positional ? placeholders in order.
            for (const QVariant& v : values) query.addBindValue(v);
            if (!query.exec()) ADD_FAILURE() << query.lastError().text().toStdString();
        }
    }
    QSqlDatabase::removeDatabase(name);
}

void StandInServer::addDraw(int typeId, qint64 issue, const QVariant& haoma, const QVariant& sHao) const {
    exec(QStringLiteral("INSERT INTO lishi (typeid, k_no, k_haoma, k_s_hao) VALUES (?, ?, ?, ?)"),
         {typeId, issue, haoma, sHao});
}

QString closedPort() {
    // Binding to port 0 lets the kernel pick a free loopback port, which is read back before the
    // socket is closed without ever listening.
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &size);
    close(s);
    return QString::number(ntohs(address.sin_port));
}
