#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "FileIdentity.h"
#include "StagedFile.h"

// Files replaced together with a change elsewhere (a database row): all of them with it, or none. Before a
// file is touched, a journal in the program folder names every name the replacement uses, so that at the
// next start recover() finishes a replacement a crash interrupted, or undoes it, as the change was or was
// not made. One replacement runs at a time: a lock on the journal's folder, held while one runs, keeps a
// second instance of the program from taking its files for a crash's.
//
// The journal is acted on only when it is trusted (TrustedFile, links refused), no larger than any
// replacement writes, and only on the replacement's own hidden names beside each target. A file whose
// folder is away (a stick not plugged in, a mount gone) or cannot be changed now waits in the journal,
// settled as the change was, until a later start or replacement finds its folder; it blocks no other.
class FileReplacement {
public:
    // Whether the change named by the mark was made; nothing when that cannot be told now.
    using ChangeMade = std::function<std::optional<bool>(const QJsonObject& mark)>;

    // What a recovery leaves.
    enum class Recovery {
        Clean,    // no journal
        Waiting,  // files that wait for their folder; replacements go on
        Busy,     // another replacement is running
        Blocked,  // a journal not to be acted on, or whose change cannot be told now: no replacement runs
    };

    FileReplacement(QString journalPath, ChangeMade changeMade);
    // Unless committed: the temporary files go; files placed and not undone stay, with the journal, for
    // the next recover().
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Takes the lock and settles what an earlier crash left, as far as it can be now. False when another
    // replacement is running or the journal is blocked.
    bool begin();
    // Journals the names of a new file, then creates its temporary file. Null when either fails.
    StagedFile* stage(const QString& finalPath);
    // Journals what recover() needs: the staged files and the mark of the change about to be made.
    bool prepare(const QJsonObject& mark);
    // Puts every staged file in place, in order; stops at the first that fails.
    bool place();
    // After the change failed: every placed file back as it was. False when one could not go back; its old
    // file then stays under its backup name and the journal stays for the next recover().
    bool undo();
    // The change was made: the backups go, then the journal.
    bool commit();

    // What the start does: settles what a replacement a crash interrupted left.
    static Recovery recover(const QString& journalPath, const ChangeMade& changeMade);
    // The name the journal is written under before it replaces the last one.
    static QString draftPathOf(const QString& journalPath);
    // No replacement journals more than this; a larger journal is not read.
    static constexpr qint64 JournalLimit = 1 << 20;

private:
    struct Staged {
        std::unique_ptr<StagedFile> file;
        std::optional<FileIdentity> folder;  // the final name's folder as it was staged
    };

    bool writeJournal(const std::optional<QJsonObject>& mark);
    // Once no file of this replacement is left: the journal goes, or keeps only the files that wait.
    bool closeJournal();
    void closeJournalWhenSettled();

    QString journalPath_;
    ChangeMade changeMade_;
    int lock_ = -1;
    bool begun_ = false;
    bool journalWritten_ = false;
    bool committed_ = false;
    std::vector<Staged> files_;
    QJsonArray waiting_;  // files an earlier replacement left, each with how it is to be settled
};
