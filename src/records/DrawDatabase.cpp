#include "DrawDatabase.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <cerrno>
#include <limits>
#include <optional>

#include "DatabaseFiles.h"
#include "LocalDatabase.h"

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

std::vector<Draw> readDraws(QSqlQuery& query) {
    std::vector<Draw> draws;
    while (query.next()) draws.push_back(Draw{query.value(0).toLongLong(), query.value(1).toString()});
    return draws;
}

// Runs a read that returns (k_no, k_haoma) rows; no rows on any failure.
std::vector<Draw> selectDraws(LocalDatabase& db, const QString& sql, const QVariantList& values) {
    if (!db.isOpen()) return {};
    QSqlQuery query(db.connection());
    query.setForwardOnly(true);
    if (!query.prepare(sql)) return {};
    for (const QVariant& v : values) query.addBindValue(v);
    if (!query.exec()) return {};
    return readDraws(query);
}

std::vector<Draw> selectDraws(const QString& filePath, const QString& sql, const QVariantList& values) {
    LocalDatabase db(filePath);
    return selectDraws(db, sql, values);
}

// Drawn numbers are mostly ASCII digits, which widen as they are.
std::u16string fromUtf8(const char* bytes, qsizetype size) {
    const auto ascii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
    if (std::all_of(bytes, bytes + size, ascii)) return std::u16string(bytes, bytes + size);
    return QString::fromUtf8(bytes, size).toStdU16String();
}

QVariant dateValue(const QDateTime& moment) {
    return moment.toString(kDateFormat);
}

// The column names and values that a save sets, in a fixed order.
struct ColumnValues {
    QStringList names;
    QVariantList values;
};

ColumnValues columnValues(const DrawColumns& columns) {
    ColumnValues result;
    const auto set = [&](const char* name, const QVariant& value) {
        result.names << QString::fromLatin1(name);
        result.values << value;
    };
    if (columns.haoma) set("k_haoma", *columns.haoma);
    if (columns.date) set("k_date", dateValue(*columns.date));
    if (columns.inputDate) set("k_input_date", dateValue(*columns.inputDate));
    if (columns.tNum) set("k_t_num", *columns.tNum);
    if (columns.id) set("id", *columns.id);
    return result;
}

// SaveDraw on one open connection: edits the first row of the pair that the engine finds, or adds a row,
// in one transaction per row, taken for writing at its start so that no other writer adds the pair between
// the look-up and the write; a row is stored, or nothing is. Every column not given stays as it was (empty
// in a new row). Nothing relies on a unique index over the pair. The statements are prepared once for a
// set of columns, so that many saves (the online update) do not parse them again for every row.
class DrawSaver {
public:
    explicit DrawSaver(QSqlDatabase& connection)
        : begin_(connection),
          commit_(connection),
          rollback_(connection),
          find_(connection),
          update_(connection),
          insert_(connection) {}

    bool save(int typeId, qint64 issue, const DrawColumns& columns) {
        const ColumnValues set = columnValues(columns);
        if (!prepared_ || set.names != names_) {
            prepared_ = prepare(set.names);
            names_ = set.names;
        }
        if (!prepared_ || !begin_.exec()) return false;
        if (store(typeId, issue, set.values) && commit_.exec()) return true;
        rollback_.exec();
        return false;
    }

private:
    bool prepare(const QStringList& names) {
        QString update = QStringLiteral("UPDATE lishi SET ");
        for (qsizetype i = 0; i < names.size(); ++i)
            update += (i > 0 ? QStringLiteral(", ") : QString()) + names[i] + QStringLiteral(" = ?");
        QString insert = QStringLiteral("INSERT INTO lishi (typeid, k_no");
        for (const QString& name : names) insert += QStringLiteral(", ") + name;
        insert += QStringLiteral(") VALUES (?, ?");
        for (qsizetype i = 0; i < names.size(); ++i) insert += QStringLiteral(", ?");
        find_.setForwardOnly(true);
        return begin_.prepare(QStringLiteral("BEGIN IMMEDIATE")) &&
               commit_.prepare(QStringLiteral("COMMIT")) && rollback_.prepare(QStringLiteral("ROLLBACK")) &&
               find_.prepare(
                   QStringLiteral("SELECT rowid FROM lishi WHERE typeid = ? AND k_no = ? LIMIT 1")) &&
               (names.isEmpty() || update_.prepare(update + QStringLiteral(" WHERE rowid = ?"))) &&
               insert_.prepare(insert + QLatin1Char(')'));
    }

    bool store(int typeId, qint64 issue, const QVariantList& values) {
        find_.bindValue(0, typeId);
        find_.bindValue(1, issue);
        if (!find_.exec()) return false;
        const bool found = find_.next();
        const qint64 rowId = found ? find_.value(0).toLongLong() : 0;
        const bool read = !find_.lastError().isValid();
        find_.finish();
        if (!read) return false;
        if (found) {
            if (values.isEmpty()) return true;
            for (qsizetype i = 0; i < values.size(); ++i) update_.bindValue(static_cast<int>(i), values[i]);
            update_.bindValue(static_cast<int>(values.size()), rowId);
            return update_.exec();
        }
        insert_.bindValue(0, typeId);
        insert_.bindValue(1, issue);
        for (qsizetype i = 0; i < values.size(); ++i) insert_.bindValue(static_cast<int>(i + 2), values[i]);
        return insert_.exec();
    }

    QStringList names_;
    bool prepared_ = false;
    QSqlQuery begin_, commit_, rollback_, find_, update_, insert_;
};

// The file is the draw database: table lishi with every column of the draw record. Only reads, so a file
// that is not (an empty one, another program's database) stays as it is.
bool holdsDrawTable(QSqlDatabase& connection) {
    QSqlQuery probe(connection);
    return probe.exec(
        QStringLiteral("SELECT typeid, k_no, k_haoma, k_date, k_input_date, k_t_num, id FROM lishi LIMIT 0"));
}

// The first bytes of a regular file, up to size; none for anything else at the name. Opened without waiting,
// as a pipe would wait for a writer for ever, and so that a terminal never becomes the program's.
QByteArray headerOf(const QString& filePath, qsizetype size) {
    const int descriptor =
        ::open(QFile::encodeName(filePath).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) return {};
    QByteArray header;
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
        header.resize(size);
        ssize_t read = -1;
        do read = ::pread(descriptor, header.data(), static_cast<size_t>(size), 0);
        while (read < 0 && errno == EINTR);
        header.resize(read > 0 ? read : 0);
    }
    ::close(descriptor);
    return header;
}

// What a writer leaves when it is killed: the header of the file marks the write-ahead log (bytes 18 and
// 19 are 2, 1 for the rollback journal), or a log or journal lies beside it. Only the file's header is read,
// so a file that is no SQLite database is never opened as one.
bool leftByAWriter(const QString& filePath) {
    const QByteArray header = headerOf(filePath, 20);
    if (header.size() < 20 || !header.startsWith(QByteArrayView("SQLite format 3\0", 16))) return false;
    return header[18] == 2 || header[19] == 2 || QFileInfo::exists(databasefiles::logPathOf(filePath)) ||
           QFileInfo::exists(databasefiles::journalPathOf(filePath));
}

}  // namespace

DrawDatabase::DrawDatabase(QString filePath) : filePath_(std::move(filePath)) {}

DrawDatabase::Reader::Reader(const QString& filePath) : db_(std::make_unique<LocalDatabase>(filePath)) {}
DrawDatabase::Reader::~Reader() = default;
DrawDatabase::Reader::Reader(Reader&&) noexcept = default;

std::optional<Draw> DrawDatabase::FindLatestDraw(int typeId) const {
    return openReader().FindLatestDraw(typeId);
}

std::vector<Draw> DrawDatabase::ListLatestDraws(int typeId, int count) const {
    return openReader().ListLatestDraws(typeId, count);
}

std::vector<std::u16string> DrawDatabase::ListNumbersInRange(int typeId, qint64 lowestIssue,
                                                             qint64 highestIssue) const {
    return openReader().ListNumbersInRange(typeId, lowestIssue, highestIssue);
}

std::vector<Draw> DrawDatabase::ListDraws(int typeId) const {
    return selectDraws(filePath_,
                       QStringLiteral("SELECT k_no, k_haoma FROM lishi WHERE typeid = ? ORDER BY k_no"),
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

std::optional<Draw> DrawDatabase::Reader::FindLatestDraw(int typeId) {
    auto draws = selectDraws(
        *db_, QStringLiteral("SELECT k_no, k_haoma FROM lishi WHERE typeid = ? ORDER BY k_no DESC LIMIT 1"),
        {typeId});
    if (draws.empty()) return std::nullopt;
    return draws.front();
}

std::vector<Draw> DrawDatabase::Reader::ListLatestDraws(int typeId, int count) {
    if (count <= 0) return {};
    // The rows themselves are cut, not their issues: an issue stored twice at the cut (a file without the
    // unique index) would otherwise bring a row more than asked for.
    return selectDraws(
        *db_,
        QStringLiteral("SELECT k_no, k_haoma FROM (SELECT k_no, k_haoma, rowid AS stored FROM lishi "
                       "WHERE typeid = ? ORDER BY k_no DESC, rowid DESC LIMIT ?) "
                       "ORDER BY k_no, stored"),
        {typeId, count});
}

std::vector<Draw> DrawDatabase::ListOldestDraws(int typeId, int count) const {
    if (count <= 0) return {};
    return selectDraws(
        filePath_, QStringLiteral("SELECT k_no, k_haoma FROM lishi WHERE typeid = ? ORDER BY k_no LIMIT ?"),
        {typeId, count});
}

std::vector<Draw> DrawDatabase::FindDraw(int typeId, qint64 issue) const {
    return selectDraws(filePath_,
                       QStringLiteral("SELECT k_no, k_haoma FROM lishi WHERE typeid = ? AND k_no = ?"),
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

std::vector<std::u16string> DrawDatabase::Reader::ListNumbersInRange(int typeId, qint64 lowestIssue,
                                                                     qint64 highestIssue) {
    // A click of the filter run reads thousands of numbers: as one row of all their bytes and one of their
    // byte lengths, both aggregated over the same rows in the same order, since a row costs Qt far more than
    // SQLite. The lengths, not a separator, cut the bytes apart, so a number may hold any character.
    if (!db_->isOpen()) return {};
    QSqlQuery query(db_->connection());
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT CAST(group_concat(k_haoma, '') AS BLOB), "
                                      "group_concat(length(CAST(k_haoma AS BLOB))) "
                                      "FROM lishi WHERE typeid = ? AND k_no >= ? AND k_no <= ?")))
        return {};
    query.addBindValue(typeId);
    query.addBindValue(lowestIssue);
    query.addBindValue(highestIssue);
    if (!query.exec() || !query.next()) return {};
    const QByteArray bytes = query.value(0).toByteArray();
    const QByteArray lengths = query.value(1).toByteArray();
    std::vector<std::u16string> numbers;
    numbers.reserve(static_cast<std::size_t>(lengths.count(',')) + 1);
    qsizetype offset = 0;
    qsizetype size = 0;
    for (qsizetype i = 0; i <= lengths.size(); ++i) {
        const char c = i < lengths.size() ? lengths[i] : ',';
        if (c >= '0' && c <= '9') {
            size = size * 10 + (c - '0');
            if (offset + size > bytes.size()) return {};
        } else if (c == ',' && i > 0) {
            numbers.push_back(fromUtf8(bytes.constData() + offset, size));
            offset += size;
            size = 0;
        } else {
            return {};
        }
    }
    return numbers;
}

bool DrawDatabase::SaveDraw(int typeId, qint64 issue, const DrawColumns& columns) {
    LocalDatabase db(filePath_);
    return db.isOpen() && DrawSaver(db.connection()).save(typeId, issue, columns);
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
    // The latest issue as stored: a real number (an issue of 20 digits written as 1e+20) or a text is no
    // issue to count on from, a negative one has no next issue to propose, nor has the largest 64-bit one.
    LocalDatabase db(filePath_);
    if (!db.isOpen()) return {};
    QSqlQuery query(db.connection());
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT k_no FROM lishi WHERE typeid = ? ORDER BY k_no DESC LIMIT 1")))
        return {};
    query.addBindValue(typeId);
    if (!query.exec() || !query.next()) return {};
    const QVariant latest = query.value(0);
    if (latest.typeId() != QMetaType::LongLong) return {};
    const qint64 issue = latest.toLongLong();
    if (issue < 0 || issue == std::numeric_limits<qint64>::max()) return {};
    return QString::number(issue + 1);
}

void DrawDatabase::restoreRollbackJournal() const {
    const QString resolved = databasefiles::resolvedPathOf(filePath_);
    if (resolved.isEmpty() || !leftByAWriter(resolved)) return;
    // The file must prove to be the draw database first, through a connection that cannot write: closing
    // one that may write would move another program's log into its file. Only a file with a hot rollback
    // journal cannot be read so: the journal must be rolled back first.
    const auto access = QFileInfo::exists(databasefiles::journalPathOf(resolved))
                            ? LocalDatabase::Access::ReadWrite
                            : LocalDatabase::Access::ReadOnly;
    {
        LocalDatabase look(filePath_, access);
        if (!look.isOpen() || !holdsDrawTable(look.connection())) return;
    }
    LocalDatabase db(filePath_);
    if (!db.isOpen()) return;
    // Moves the logged rows into the file and removes the log; refused while another connection has the
    // file open, which then keeps its log.
    QSqlQuery pragma(db.connection());
    pragma.exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
}

void DrawDatabase::dropStaleJournal() const {
    const QString resolved = databasefiles::resolvedPathOf(filePath_);
    if (resolved.isEmpty() || !QFileInfo(databasefiles::journalPathOf(resolved)).isFile()) return;
    // Opening rolled back a hot journal. Leaving a mode that keeps the journal for the one that deletes it
    // makes SQLite delete it under its own write lock. A file in the write-ahead log (an online update
    // running) is left as it is.
    LocalDatabase db(filePath_);
    if (!db.isOpen()) return;
    QSqlQuery query(db.connection());
    if (!query.exec(QStringLiteral("PRAGMA journal_mode")) || !query.next() ||
        query.value(0).toString() != QStringLiteral("delete"))
        return;
    query.finish();
    if (query.exec(QStringLiteral("PRAGMA journal_mode = TRUNCATE"))) {
        query.finish();
        query.exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
    }
}

// Each save stays a commit of its own, so every stored row survives a crash of the program. A commit in
// the rollback journal waits for several syncs of the disk (1 to 15 ms a row); in the write-ahead log with
// synchronous=NORMAL it is one append, and the database stays intact even on a power cut. The file goes
// back to its ordinary journal when the writer closes, or at the next start after a crash
// (restoreRollbackJournal). The journal is switched only in a file that proved to be the draw database:
// the switch writes a database header even into an empty file.
struct DrawDatabase::Writer::Impl {
    explicit Impl(const QString& filePath) : db(filePath) {
        if (!db.isOpen() || !holdsDrawTable(db.connection())) return;
        QSqlQuery pragma(db.connection());
        pragma.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
        pragma.exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
        ready = true;
        saver.emplace(db.connection());
    }
    ~Impl() {
        if (!ready) return;
        saver.reset();
        QSqlQuery pragma(db.connection());
        pragma.exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
    }
    LocalDatabase db;
    bool ready = false;
    std::optional<DrawSaver> saver;  // its statements go before the connection does
};

DrawDatabase::Writer::Writer(const QString& filePath) : impl_(std::make_unique<Impl>(filePath)) {}
DrawDatabase::Writer::~Writer() = default;
DrawDatabase::Writer::Writer(Writer&&) noexcept = default;

bool DrawDatabase::Writer::isOpen() const {
    return impl_ && impl_->ready;
}

bool DrawDatabase::Writer::SaveDraw(int typeId, qint64 issue, const DrawColumns& columns) {
    return isOpen() && impl_->saver->save(typeId, issue, columns);
}
