/*
 * Test helpers that write draws straight into a lottery database file and make draw numbers that
 * can be recomputed from their serial.
 */
#include "DrawFixture.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

void addDraws(const QString& databasePath, int typeId, const std::vector<Draw>& draws) {
    // A fresh connection name per call keeps it from clashing with any other open connection. The
    // inner block ends the database and query objects before the name is removed.
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(databasePath);
        ASSERT_TRUE(db.open());
        db.transaction();
        QSqlQuery query(db);
        query.prepare(QStringLiteral("INSERT INTO lishi (typeid, k_no, k_haoma, id) VALUES (?, ?, ?, 1)"));
        for (const Draw& draw : draws) {
            query.addBindValue(typeId);
            query.addBindValue(draw.issue);
            query.addBindValue(draw.number);
            if (!query.exec()) ADD_FAILURE() << query.lastError().text().toStdString();
        }
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

QString numberOfSerial(int serial) {
    // The serial times 7919, kept to its last seven digits and zero-padded: serial 1 gives
    // 0007919, and serial 2 gives 0015838.
    return QStringLiteral("%1").arg(static_cast<qint64>(serial) * 7919 % 10000000, 7, 10, QLatin1Char('0'));
}

std::vector<Draw> numberedDraws(int count) {
    std::vector<Draw> draws;
    for (int i = 1; i <= count; ++i) draws.push_back({2005000 + i, numberOfSerial(i)});
    return draws;
}
