/*
 * Gives a test a temporary program folder whose database is made from the schema, and runs fixture
 * SQL against that file. Every helper opens its own SQLite connection under a fresh name and
 * removes it before it returns, so no connection outlives a call.
 */
#include "TempProgramFolder.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

template <typename F>
void withConnection(const QString& path, F&& body) {
    // A unique connection name keeps each call apart from every other connection Qt registers.
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // Even after a failed open the body still runs, and its own queries then fail.
        if (!db.open()) ADD_FAILURE() << "cannot open " << path.toStdString();
        body(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

}  // namespace

TempProgramFolder::TempProgramFolder(Database database) {
    // With Missing the folder holds no database file at all.
    if (database == Database::FromSchema) {
        const QString error = createDatabaseFromSchema(databasePath());
        if (!error.isEmpty()) ADD_FAILURE() << error.toStdString();
    }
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
    // The id column is always 1.
    exec(QStringLiteral("INSERT INTO lishi (typeid, k_no, k_haoma, id) VALUES (?, ?, ?, 1)"),
         {typeId, issue, number});
}

int TempProgramFolder::count(const QString& sql, const QVariantList& values) const {
    // -1 is returned when the query fails or yields no row.
    int result = -1;
    withConnection(databasePath(), [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        q.prepare(sql);
        for (const QVariant& v : values) q.addBindValue(v);
        if (q.exec() && q.next()) result = q.value(0).toInt();
    });
    return result;
}
