#include "SavedSlips.h"

#include <QSqlQuery>
#include <QVariant>

#include "records/LocalDatabase.h"

namespace {

constexpr qsizetype kBetLength = 7;
constexpr qsizetype kStoredBetLength = kBetLength + 1;

bool isFixedWidth(const QString& number) {
    if (number.size() % kStoredBetLength != 0) return false;
    for (qsizetype i = kBetLength; i < number.size(); i += kStoredBetLength)
        if (number[i] != QLatin1Char(',')) return false;
    return true;
}

}  // namespace

SavedSlips::SavedSlips(QString databasePath) : databasePath_(std::move(databasePath)) {}

bool SavedSlips::add(const QString& name, const QString& number) const {
    LocalDatabase db(databasePath_);
    if (!db.isOpen()) return false;
    QSqlQuery query(db.connection());
    if (!query.prepare(QStringLiteral("INSERT INTO tbsave (tbdate, Number) VALUES (?, ?)"))) return false;
    query.addBindValue(name);
    query.addBindValue(number);
    return query.exec() && query.numRowsAffected() == 1;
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
    LocalDatabase db(databasePath_);
    if (!db.isOpen()) return std::nullopt;
    QSqlQuery query(db.connection());
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT Number FROM tbsave WHERE tbdate = ? ORDER BY id DESC LIMIT 1")))
        return std::nullopt;
    query.addBindValue(name);
    if (!query.exec() || !query.next()) return std::nullopt;
    return query.value(0).toString();
}

std::vector<QString> SavedSlips::betsOf(const QString& number) {
    std::vector<QString> bets;
    if (isFixedWidth(number)) {
        bets.reserve(number.size() / kStoredBetLength);
        for (qsizetype i = 0; i < number.size(); i += kStoredBetLength)
            bets.push_back(number.mid(i, kBetLength));
        return bets;
    }
    qsizetype start = 0;
    for (qsizetype comma = number.indexOf(QLatin1Char(',')); comma >= 0;
         comma = number.indexOf(QLatin1Char(','), start)) {
        bets.push_back(number.mid(start, comma - start));
        start = comma + 1;
    }
    return bets;
}
