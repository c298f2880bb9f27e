#pragma once

#include <QFile>
#include <QString>
#include <optional>

#include "FileIdentity.h"

// A file written under a temporary name beside its final one and put in place later, so that several files
// and a database row can all be replaced, or all kept as they were. Until place() the final name keeps its
// old bytes (or stays absent); after place(), undo() puts the old file back. The temporary and backup names
// are picked when the object is made, so that a journal can name them before either exists, and are taken
// exclusively, so no file of the user's is ever taken for one.
class StagedFile {
public:
    explicit StagedFile(QString finalPath);
    // discard(). A backup is only ever removed by dropBackup().
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    const QString& finalPath() const { return finalPath_; }
    // Both empty when no unused name was found beside the final one.
    const QString& temporaryPath() const { return temporaryPath_; }
    const QString& backupPath() const { return backupPath_; }
    // The staged file, once open() made it.
    std::optional<FileIdentity> identity() const { return identity_; }

    // Creates the temporary file, readable and writable, with the mode the final file has (or would get).
    bool open();
    QFile& device() { return file_; }
    // True when every byte written reached the disk.
    bool finish();
    // Renames the temporary file over the final name, keeping the old file under the backup name. When it
    // fails the final name is as it was, or, should the old file not go back, the old file stays under the
    // backup name.
    bool place();
    // After place(): the old file back under the final name, or the name absent again. False when the old
    // file could not go back; it then stays under the backup name.
    bool undo();
    // Once the new file is kept: its predecessor's backup goes, and its folder is synced.
    bool dropBackup();
    // Removes the temporary file unless it was placed.
    bool discard();
    // Whether anything of the replacement is still on disk besides the final name as it was before.
    bool pending() const { return temporaryMade_ || backup_ != Backup::None || placed_; }

private:
    enum class Backup {
        None,
        SecondName,  // a hard link: the old file is also still under the final name until the swap
        Moved,       // no hard links here: the old file left the final name for the backup name
    };
    bool takeBackup();
    void putBackAfterFailedSwap();

    QString finalPath_;
    QString temporaryPath_;
    QString backupPath_;
    QFile file_;
    std::optional<FileIdentity> identity_;
    Backup backup_ = Backup::None;
    bool temporaryMade_ = false;  // the temporary name is ours until the swap
    bool placed_ = false;
};
