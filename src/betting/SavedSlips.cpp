/*
 * Reads and writes the tbsave table through a LocalDatabase opened for each call and closed when
 * it leaves scope. add inserts within a transaction and lets its caller act with the new id before
 * the commit, and holds tells whether such a row is stored. findNumber and loadSlip share
 * newestNumber, which picks the largest id for a name.
 */
#include "SavedSlips.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QVariant>

#include "records/LocalDatabase.h"

SavedSlips::SavedSlips(QString databasePath) : databasePath_(std::move(databasePath)) {}

bool SavedSlips::add(const QString& name, const QString& number,
                     const std::function<bool(qint64 id)>& beforeCommit) const {
    LocalDatabase db(databasePath_);
    if (!db.isOpen()) return false;
    QSqlDatabase& connection = db.connection();
    if (!connection.transaction()) return false;
    bool stored = false;
    qint64 id = 0;
    {
        QSqlQuery query(connection);
        stored = query.prepare(QStringLiteral("INSERT INTO tbsave (tbdate, Number) VALUES (?, ?)"));
        query.addBindValue(name);
        query.addBindValue(number);
        // A failed prepare leaves stored false, and the && then skips exec.
        stored = stored && query.exec() && query.numRowsAffected() == 1;
        // The write lock taken by the insert keeps the id the row's until the commit or the rollback.
        bool idRead = false;
        id = query.lastInsertId().toLongLong(&idRead);
        stored = stored && idRead;
    }
    // beforeCommit runs only after the insert and its id succeeded; a false from it, or a failed
    // commit, falls through to the rollback and leaves no row.
    if (stored && (!beforeCommit || beforeCommit(id)) && connection.commit()) return true;
    connection.rollback();
    return false;
}

std::optional<bool> SavedSlips::holds(qint64 id, const QString& name) const {
    // The file check comes first so that false means no row, while nullopt means the answer is
    // unknown.
    if (!QFileInfo(databasePath_).isFile()) return false;
    LocalDatabase db(databasePath_);
    if (!db.isOpen()) return std::nullopt;
    QSqlQuery query(db.connection());
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT count(*) FROM tbsave WHERE id = ? AND tbdate = ?")))
        return std::nullopt;
    query.addBindValue(id);
    query.addBindValue(name);
    if (!query.exec() || !query.next()) return std::nullopt;
    return query.value(0).toInt() > 0;
}

QStringList SavedSlips::names() const {
    QStringList names;
    LocalDatabase db(databasePath_);
    if (!db.isOpen()) return names;
    QSqlQuery query(db.connection());
    query.setForwardOnly(true);
    // A failed query gives an empty list, the same as no saved slip.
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
    // expression goes into the SQL text itself, and the callers here pass fixed expressions; the
    // name is bound as a value.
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
    // LoadedSlip parses the Number once, and each bet's text is then copied out by index.
    bets.reserve(slip.size());
    for (std::size_t i = 0; i < slip.size(); ++i) bets.push_back(slip.betText(i));
    return bets;
}
