#pragma once

#include <QJsonObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "StagedFile.h"

// Files replaced together with a change elsewhere (a database row): all of them with it, or none. Before a
// file is touched, a journal in the program folder names every name the replacement uses, so that at the
// next start recover() finishes a replacement a crash interrupted, or undoes it, as the change was or was
// not made. One replacement runs at a time: a lock on the journal's folder, held while one runs, keeps a
// second instance of the program from taking its files for a crash's.
class FileReplacement {
public:
    // Whether the change named by the mark was made; nothing when that cannot be told now.
    using ChangeMade = std::function<std::optional<bool>(const QJsonObject& mark)>;

    FileReplacement(QString journalPath, ChangeMade changeMade);
    // Unless committed: the temporary files go; files placed and not undone stay, with the journal, for
    // the next recover().
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Takes the lock and finishes a replacement an earlier crash left. False when another one is running,
    // or an earlier one cannot be finished now.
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

    // Whether a replacement cut short may have left files: its journal, or a draft of it, is there.
    static bool left(const QString& journalPath);
    // What the start does: finishes or undoes a replacement a crash interrupted. True when none is left.
    static bool recover(const QString& journalPath, const ChangeMade& changeMade);
    // The name the journal is written under before it replaces the last one.
    static QString draftPathOf(const QString& journalPath);

private:
    bool writeJournal(const std::optional<QJsonObject>& mark);
    void removeJournalWhenSettled();

    QString journalPath_;
    ChangeMade changeMade_;
    int lock_ = -1;
    bool begun_ = false;
    bool journalWritten_ = false;
    bool committed_ = false;
    std::vector<std::unique_ptr<StagedFile>> files_;
};
