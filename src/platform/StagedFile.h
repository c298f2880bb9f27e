#pragma once

#include <QFile>
#include <QString>

// A file written under a temporary name beside its final one and put in place later, so that several files
// and a database row can all be replaced, or all kept as they were. Until place() the final name keeps its
// old bytes (or stays absent); after place(), undo() puts the old file back. The temporary names are made
// exclusively, so no file of the user's is ever taken for one.
class StagedFile {
public:
    explicit StagedFile(QString finalPath);
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Creates the temporary file, readable and writable, with the mode the final file has (or would get).
    bool open();
    QFile& device() { return file_; }
    // True when every byte written reached the disk.
    bool finish();
    // Renames the temporary file over the final name, keeping the old file under a backup name.
    bool place();
    // After place(): the old file back under the final name, or the name absent again.
    void undo();

private:
    QString finalPath_;
    QString temporaryPath_;
    QString backupPath_;
    QFile file_;
    bool placed_ = false;
};
