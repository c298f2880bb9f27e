#include "SavedSlips.h"

#include <QSqlQuery>
#include <QVariant>

#include "records/LocalDatabase.h"

SavedSlips::SavedSlips(QString databasePath) : databasePath_(std::move(databasePath)) {}

bool SavedSlips::add(const QString& name, const QString& number,
                     const std::function<bool()>& beforeCommit) const {
    LocalDatabase db(databasePath_);
    if (!db.isOpen()) return false;
    QSqlDatabase& connection = db.connection();
    if (!connection.transaction()) return false;
    bool stored = false;
    {
        QSqlQuery query(connection);
        stored = query.prepare(QStringLiteral("INSERT INTO tbsave (tbdate, Number) VALUES (?, ?)"));
        query.addBindValue(name);
        query.addBindValue(number);
        stored = stored && query.exec() && query.numRowsAffected() == 1;
    }
    if (stored && (!beforeCommit || beforeCommit()) && connection.commit()) return true;
    connection.rollback();
    return false;
}

QStringList SavedSlips::names() const {
    QStringList names;
    LocalDatabase db(databasePath_);
    if (!db.isOpen()) return names;
    QSqlQuery query(db.connection());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT tbdate FROM tbsave ORDER BY id DESC"))) return names;
    while (query.next()) names << query.value(0).toString();
    return names;
}

std::optional<QString> SavedSlips::findNumber(const QString& name) const {
    const std::optional<QVariant> number = newestNumber(name, QStringLiteral("Number"));
    return number ? std::optional<QString>(number->toString()) : std::nullopt;
}

std::optional<LoadedSlip> SavedSlips::loadSlip(const QString& name) const {
    // As a blob the driver hands over the stored UTF-8 bytes: half the size of the text as a QString, and
    // seven-digit bets are read from them directly.
    const std::optional<QVariant> number = newestNumber(name, QStringLiteral("CAST(Number AS BLOB)"));
    if (!number) return std::nullopt;
    return LoadedSlip::fromUtf8(number->toByteArray());
}

std::optional<QVariant> SavedSlips::newestNumber(const QString& name, const QString& expression) const {
    LocalDatabase db(databasePath_);
    if (!db.isOpen()) return std::nullopt;
    QSqlQuery query(db.connection());
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT %1 FROM tbsave WHERE tbdate = ? ORDER BY id DESC LIMIT 1")
                           .arg(expression)))
        return std::nullopt;
    query.addBindValue(name);
    if (!query.exec() || !query.next()) return std::nullopt;
    return query.value(0);
}

std::vector<QString> SavedSlips::betsOf(const QString& number) {
    const LoadedSlip slip = LoadedSlip::fromText(number);
    std::vector<QString> bets;
    bets.reserve(slip.size());
    for (std::size_t i = 0; i < slip.size(); ++i) bets.push_back(slip.betText(i));
    return bets;
}
