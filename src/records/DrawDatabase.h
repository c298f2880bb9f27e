#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DrawRecord.h"

class LocalDatabase;
class QSqlDatabase;

// The draw table lishi of the local database file. Every operation opens the file, runs its statements and
// closes it again; a missing or unreadable file reads as empty and fails every write. The file is never
// created here.
class DrawDatabase {
public:
    enum class Order { Ascending, Descending };

    explicit DrawDatabase(QString filePath);

    const QString& filePath() const { return filePath_; }

    std::vector<Draw> ListDraws(int typeId) const;
    std::vector<qint64> ListIssues(int typeId, Order order) const;
    std::optional<Draw> FindLatestDraw(int typeId) const;
    // At most count rows, the latest, oldest first; the rows of one issue in the order they were stored, so
    // that of an issue stored twice at the cut the later row is the one kept.
    std::vector<Draw> ListLatestDraws(int typeId, int count) const;
    std::vector<Draw> ListOldestDraws(int typeId, int count) const;
    std::vector<Draw> FindDraw(int typeId, qint64 issue) const;
    bool FindDrawInRange(int typeId, qint64 lowestIssue, qint64 highestIssue, const QString& number) const;
    // Drawn numbers of the type id with an issue in the range, for callers that test many numbers at once:
    // thousands of them, so as standard strings, which hold a number of seven characters in place.
    std::vector<std::u16string> ListNumbersInRange(int typeId, qint64 lowestIssue, qint64 highestIssue) const;

    // Edits the first row of the pair found, or adds one, in one transaction; works with or without a
    // unique index over (typeid, k_no).
    bool SaveDraw(int typeId, qint64 issue, const DrawColumns& columns);
    // True when the statement ran (whether or not a row existed).
    bool DeleteDraw(int typeId, qint64 issue);

    // The latest issue plus 1 in decimal; empty without draws, when the latest is stored as no whole
    // number or is negative, and at the largest issue a 64-bit number holds, which has no next one.
    QString NextIssue(int typeId) const;

    // Several reads on one opening of the file, as a click of the filter run makes: the file's pages are
    // read once. Each read sees the file as it is then; a missing or unreadable file reads as empty.
    class Reader {
    public:
        ~Reader();
        Reader(Reader&&) noexcept;
        Reader& operator=(Reader&&) = delete;
        std::optional<Draw> FindLatestDraw(int typeId);
        std::vector<Draw> ListLatestDraws(int typeId, int count);
        std::vector<std::u16string> ListNumbersInRange(int typeId, qint64 lowestIssue, qint64 highestIssue);

    private:
        friend class DrawDatabase;
        explicit Reader(const QString& filePath);
        std::unique_ptr<LocalDatabase> db_;
    };
    Reader openReader() const { return Reader(filePath_); }

    // Called once at start, before the first read. A writer that was killed leaves the file in the
    // write-ahead log, the rows it stored last in a file beside it: the file then goes back to the rollback
    // journal, those rows moved into it, so that the file alone holds every stored row and a read-only
    // folder reads it. A missing file and one that is no draw database stay as they are; while another
    // writer still holds the file, nothing changes and the next start tries again.
    void restoreRollbackJournal() const;
    // Removes the rollback journal that a write killed before its commit leaves behind. Before its first
    // sync such a journal is not hot: SQLite ignores it, and only the next write would remove it. Anything
    // but a regular file at the journal's name is left as it is, and never waited on.
    void dropStaleJournal() const;

    // Keeps the file open across many saves (the online update). Each save is still stored on its own.
    class Writer {
    public:
        ~Writer();
        Writer(Writer&&) noexcept;
        Writer& operator=(Writer&&) = delete;
        // False, with the file untouched, unless it is the draw database (table lishi with its columns).
        bool isOpen() const;
        bool SaveDraw(int typeId, qint64 issue, const DrawColumns& columns);

    private:
        friend class DrawDatabase;
        explicit Writer(const QString& filePath);
        struct Impl;
        std::unique_ptr<Impl> impl_;
    };
    Writer openWriter() const { return Writer(filePath_); }

private:
    QString filePath_;
};
