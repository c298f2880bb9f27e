#include "DrawDatabase.h"

#include <QSqlQuery>
#include <QVariant>

#include "LocalDatabase.h"

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

std::vector<Draw> readDraws(QSqlQuery& query) {
    std::vector<Draw> draws;
    while (query.next()) draws.push_back(Draw{query.value(0).toLongLong(), query.value(1).toString()});
    return draws;
}

// Runs a read that returns (k_no, k_haoma) rows; no rows on any failure.
std::vector<Draw> selectDraws(const QString& filePath, const QString& sql, const QVariantList& values) {
    LocalDatabase db(filePath);
    if (!db.isOpen()) return {};
    QSqlQuery query(db.connection());
    query.setForwardOnly(true);
    if (!query.prepare(sql)) return {};
    for (const QVariant& v : values) query.addBindValue(v);
    if (!query.exec()) return {};
    return readDraws(query);
}

QVariant dateValue(const QDateTime& moment) { return moment.toString(kDateFormat); }

bool saveDraw(QSqlDatabase& connection, int typeId, qint64 issue, const DrawColumns& columns) {
    QStringList names;
    QVariantList values;
    const auto set = [&](const char* name, const QVariant& value) {
        names << QString::fromLatin1(name);
        values << value;
    };
    if (columns.haoma) set("k_haoma", *columns.haoma);
    if (columns.date) set("k_date", dateValue(*columns.date));
    if (columns.inputDate) set("k_input_date", dateValue(*columns.inputDate));
    if (columns.tNum) set("k_t_num", *columns.tNum);
    if (columns.id) set("id", *columns.id);

    // One statement per row: the unique (typeid, k_no) index turns an existing pair into an edit of that
    // row, leaving every column the caller did not give as it was.
    QString sql = QStringLiteral("INSERT INTO lishi (typeid, k_no");
    for (const QString& name : names) sql += QStringLiteral(", ") + name;
    sql += QStringLiteral(") VALUES (?, ?");
    for (qsizetype i = 0; i < names.size(); ++i) sql += QStringLiteral(", ?");
    sql += QStringLiteral(") ON CONFLICT (typeid, k_no) DO ");
    if (names.isEmpty()) {
        sql += QStringLiteral("NOTHING");
    } else {
        sql += QStringLiteral("UPDATE SET ");
        for (qsizetype i = 0; i < names.size(); ++i) {
            if (i > 0) sql += QStringLiteral(", ");
            sql += names[i] + QStringLiteral(" = excluded.") + names[i];
        }
    }
    QSqlQuery query(connection);
    if (!query.prepare(sql)) return false;
    query.addBindValue(typeId);
    query.addBindValue(issue);
    for (const QVariant& v : values) query.addBindValue(v);
    return query.exec() && query.numRowsAffected() >= 0;
}

}  // namespace

DrawDatabase::DrawDatabase(QString filePath) : filePath_(std::move(filePath)) {}

std::vector<Draw> DrawDatabase::ListDraws(int typeId) const {
    return selectDraws(filePath_, QStringLiteral("SELECT k_no, k_haoma FROM lishi WHERE typeid = ? ORDER BY k_no"),
                       {typeId});
}

std::vector<qint64> DrawDatabase::ListIssues(int typeId, Order order) const {
    const QString sql = order == Order::Ascending
                            ? QStringLiteral("SELECT k_no FROM lishi WHERE typeid = ? ORDER BY k_no ASC")
                            : QStringLiteral("SELECT k_no FROM lishi WHERE typeid = ? ORDER BY k_no DESC");
    LocalDatabase db(filePath_);
    if (!db.isOpen()) return {};
    QSqlQuery query(db.connection());
    query.setForwardOnly(true);
    if (!query.prepare(sql)) return {};
    query.addBindValue(typeId);
    if (!query.exec()) return {};
    std::vector<qint64> issues;
    while (query.next()) issues.push_back(query.value(0).toLongLong());
    return issues;
}

std::optional<Draw> DrawDatabase::FindLatestDraw(int typeId) const {
    auto draws = selectDraws(
        filePath_, QStringLiteral("SELECT k_no, k_haoma FROM lishi WHERE typeid = ? ORDER BY k_no DESC LIMIT 1"),
        {typeId});
    if (draws.empty()) return std::nullopt;
    return draws.front();
}

std::vector<Draw> DrawDatabase::ListLatestDraws(int typeId, int count) const {
    if (count <= 0) return {};
    return selectDraws(filePath_,
                       QStringLiteral("SELECT k_no, k_haoma FROM lishi WHERE typeid = ? AND k_no IN "
                                      "(SELECT k_no FROM lishi WHERE typeid = ? ORDER BY k_no DESC LIMIT ?) "
                                      "ORDER BY k_no"),
                       {typeId, typeId, count});
}

std::vector<Draw> DrawDatabase::ListOldestDraws(int typeId, int count) const {
    if (count <= 0) return {};
    return selectDraws(
        filePath_, QStringLiteral("SELECT k_no, k_haoma FROM lishi WHERE typeid = ? ORDER BY k_no LIMIT ?"),
        {typeId, count});
}

std::vector<Draw> DrawDatabase::FindDraw(int typeId, qint64 issue) const {
    return selectDraws(filePath_, QStringLiteral("SELECT k_no, k_haoma FROM lishi WHERE typeid = ? AND k_no = ?"),
                       {typeId, issue});
}

bool DrawDatabase::FindDrawInRange(int typeId, qint64 lowestIssue, qint64 highestIssue,
                                   const QString& number) const {
    return !selectDraws(filePath_,
                        QStringLiteral("SELECT k_no, k_haoma FROM lishi WHERE typeid = ? AND k_no >= ? "
                                       "AND k_no <= ? AND k_haoma = ? LIMIT 1"),
                        {typeId, lowestIssue, highestIssue, number})
                .empty();
}

std::vector<QString> DrawDatabase::ListNumbersInRange(int typeId, qint64 lowestIssue, qint64 highestIssue) const {
    const auto draws = selectDraws(
        filePath_,
        QStringLiteral("SELECT k_no, k_haoma FROM lishi WHERE typeid = ? AND k_no >= ? AND k_no <= ? ORDER BY k_no"),
        {typeId, lowestIssue, highestIssue});
    std::vector<QString> numbers;
    numbers.reserve(draws.size());
    for (const Draw& d : draws) numbers.push_back(d.number);
    return numbers;
}

bool DrawDatabase::SaveDraw(int typeId, qint64 issue, const DrawColumns& columns) {
    LocalDatabase db(filePath_);
    return db.isOpen() && saveDraw(db.connection(), typeId, issue, columns);
}

bool DrawDatabase::DeleteDraw(int typeId, qint64 issue) {
    LocalDatabase db(filePath_);
    if (!db.isOpen()) return false;
    QSqlQuery query(db.connection());
    if (!query.prepare(QStringLiteral("DELETE FROM lishi WHERE rowid = "
                                      "(SELECT rowid FROM lishi WHERE typeid = ? AND k_no = ? LIMIT 1)")))
        return false;
    query.addBindValue(typeId);
    query.addBindValue(issue);
    return query.exec();
}

QString DrawDatabase::NextIssue(int typeId) const {
    const auto latest = FindLatestDraw(typeId);
    return latest ? QString::number(latest->issue + 1) : QString();
}

// Each save stays a commit of its own, so every stored row survives a crash of the program. A commit in
// the rollback journal waits for several syncs of the disk (about 1 ms a row); in the write-ahead log
// with synchronous=NORMAL it is one append, and the database stays intact even on a power cut. The file
// goes back to its ordinary journal when the writer closes.
struct DrawDatabase::Writer::Impl {
    explicit Impl(const QString& filePath) : db(filePath) {
        if (!db.isOpen()) return;
        QSqlQuery pragma(db.connection());
        pragma.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
        pragma.exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
    }
    ~Impl() {
        if (!db.isOpen()) return;
        QSqlQuery pragma(db.connection());
        pragma.exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
    }
    LocalDatabase db;
};

DrawDatabase::Writer::Writer(const QString& filePath) : impl_(std::make_unique<Impl>(filePath)) {}
DrawDatabase::Writer::~Writer() = default;
DrawDatabase::Writer::Writer(Writer&&) noexcept = default;

bool DrawDatabase::Writer::isOpen() const { return impl_ && impl_->db.isOpen(); }

bool DrawDatabase::Writer::SaveDraw(int typeId, qint64 issue, const DrawColumns& columns) {
    return isOpen() && saveDraw(impl_->db.connection(), typeId, issue, columns);
}
