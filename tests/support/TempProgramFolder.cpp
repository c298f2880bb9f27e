#include "TempProgramFolder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

template <typename F>
void withConnection(const QString& path, F&& body) {
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open()) ADD_FAILURE() << "cannot open " << path.toStdString();
        body(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

}  // namespace

void createDatabaseFromSchema(const QString& path) {
    QFile schema(QStringLiteral(TAVREX_SCHEMA_SQL));
    ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
    const QString sql = QString::fromUtf8(schema.readAll());
    withConnection(path, [&](QSqlDatabase& db) {
        QString statement;
        for (const QString& line : sql.split(QLatin1Char('\n'))) {
            if (line.trimmed().startsWith(QLatin1String("--"))) continue;
            statement += line + QLatin1Char('\n');
            if (line.trimmed().endsWith(QLatin1Char(';'))) {
                QSqlQuery q(db);
                if (!q.exec(statement)) ADD_FAILURE() << q.lastError().text().toStdString();
                statement.clear();
            }
        }
    });
}

TempProgramFolder::TempProgramFolder(Database database) {
    if (database == Database::FromSchema) createDatabaseFromSchema(databasePath());
}

void TempProgramFolder::exec(const QString& sql, const QVariantList& values) const {
    withConnection(databasePath(), [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        if (!q.prepare(sql)) ADD_FAILURE() << q.lastError().text().toStdString();
        for (const QVariant& v : values) q.addBindValue(v);
        if (!q.exec()) ADD_FAILURE() << q.lastError().text().toStdString();
    });
}

void TempProgramFolder::addDraw(int typeId, qint64 issue, const QString& number) const {
    exec(QStringLiteral("INSERT INTO lishi (typeid, k_no, k_haoma, id) VALUES (?, ?, ?, 1)"),
         {typeId, issue, number});
}

int TempProgramFolder::count(const QString& sql, const QVariantList& values) const {
    int result = -1;
    withConnection(databasePath(), [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        q.prepare(sql);
        for (const QVariant& v : values) q.addBindValue(v);
        if (q.exec() && q.next()) result = q.value(0).toInt();
    });
    return result;
}
