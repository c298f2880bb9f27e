#include "FileReplacement.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <cerrno>

namespace {

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

QString folderOf(const QString& path) {
    return QFileInfo(path).path();
}

// Removes a name that may already be gone.
bool removeName(const QString& path) {
    return path.isEmpty() || ::unlink(encoded(path).constData()) == 0 || errno == ENOENT;
}

// The lock on the journal's folder, or -1 when there is none to take (a file system without locks: the
// replacement goes on alone). busy tells that another replacement holds it.
int takeFolderLock(const QString& folder, bool& busy) {
    busy = false;
    const int descriptor = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return -1;
    if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) return descriptor;
    busy = errno == EWOULDBLOCK;
    ::close(descriptor);
    return -1;
}

void releaseFolderLock(int& descriptor) {
    if (descriptor >= 0) ::close(descriptor);
    descriptor = -1;
}

// Written whole: a draft synced to the disk and renamed over the journal, and the folder synced, so the
// journal is always one complete version or the one before.
bool writeWhole(const QString& journalPath, const QByteArray& bytes) {
    const QByteArray draft = encoded(FileReplacement::draftPathOf(journalPath));
    const int descriptor =
        ::open(draft.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0) return false;
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n =
            ::write(descriptor, bytes.constData() + written, std::size_t(bytes.size() - written));
        if (n <= 0) break;
        written += n;
    }
    const bool synced = written == bytes.size() && ::fsync(descriptor) == 0;
    if (::close(descriptor) != 0 || !synced ||
        ::rename(draft.constData(), encoded(journalPath).constData()) != 0) {
        ::unlink(draft.constData());
        return false;
    }
    syncFolder(folderOf(journalPath));
    return true;
}

bool removeJournal(const QString& journalPath) {
    if (!removeName(journalPath)) return false;
    syncFolder(folderOf(journalPath));
    return true;
}

QJsonValue identityJson(const std::optional<FileIdentity>& identity) {
    if (!identity) return QJsonValue();
    return QJsonObject{{QStringLiteral("device"), QString::number(quint64(identity->device))},
                       {QStringLiteral("inode"), QString::number(quint64(identity->inode))}};
}

std::optional<FileIdentity> identityFrom(const QJsonValue& value) {
    bool deviceRead = false;
    bool inodeRead = false;
    const quint64 device = value[QStringLiteral("device")].toString().toULongLong(&deviceRead);
    const quint64 inode = value[QStringLiteral("inode")].toString().toULongLong(&inodeRead);
    if (!deviceRead || !inodeRead) return std::nullopt;
    return FileIdentity{dev_t(device), ino_t(inode)};
}

// One journaled file: its final name, its temporary and backup names beside it and, once it was staged,
// the staged file.
struct Entry {
    QString target;
    QString temporary;
    QString backup;
    std::optional<FileIdentity> staged;
};

// The change was made, so every swap was done: what is left is the old files' backups.
bool rollForward(const Entry& entry) {
    const bool removed = removeName(entry.backup) && removeName(entry.temporary);
    syncFolder(folderOf(entry.target));
    return removed;
}

// The change was not made: the old file back, or the name free again when it had none and still holds the
// staged file. A backup that cannot go back stays where it is, for the next try.
bool rollBack(const Entry& entry) {
    const std::optional<FileIdentity> backup =
        entry.backup.isEmpty() ? std::nullopt : identityAtName(entry.backup);
    if (backup) {
        // A second name of a file still under the final name (the swap never came) is only dropped.
        const bool restored =
            identityAtName(entry.target) == backup
                ? removeName(entry.backup)
                : ::rename(encoded(entry.backup).constData(), encoded(entry.target).constData()) == 0;
        if (!restored) return false;
    } else if (entry.staged && identityAtName(entry.target) == entry.staged && !removeName(entry.target)) {
        return false;
    }
    const bool removed = removeName(entry.temporary);
    syncFolder(folderOf(entry.target));
    return removed;
}

// Under the lock: a draft the crash left goes; a journal is rolled forward or back, and goes when every
// file is settled.
bool recoverLocked(const QString& journalPath, const FileReplacement::ChangeMade& changeMade) {
    if (!removeName(FileReplacement::draftPathOf(journalPath))) return false;
    QFile file(journalPath);
    if (!file.open(QIODevice::ReadOnly)) return !QFileInfo::exists(journalPath);
    const QJsonDocument journal = QJsonDocument::fromJson(file.readAll());
    file.close();
    // Written whole, a journal that does not read is none of ours; nothing it might name is removed.
    if (!journal.isObject()) return removeJournal(journalPath);
    const QJsonValue mark = journal[QStringLiteral("mark")];
    const std::optional<bool> made = mark.isObject() ? changeMade(mark.toObject()) : false;
    if (!made) return false;
    bool settled = true;
    for (const QJsonValue& value : journal[QStringLiteral("files")].toArray()) {
        const Entry entry{
            value[QStringLiteral("target")].toString(), value[QStringLiteral("temporary")].toString(),
            value[QStringLiteral("backup")].toString(), identityFrom(value[QStringLiteral("staged")])};
        if (entry.target.isEmpty()) continue;
        settled = (*made ? rollForward(entry) : rollBack(entry)) && settled;
    }
    return settled && removeJournal(journalPath);
}

}  // namespace

FileReplacement::FileReplacement(QString journalPath, ChangeMade changeMade)
    : journalPath_(std::move(journalPath)), changeMade_(std::move(changeMade)) {}

FileReplacement::~FileReplacement() {
    if (!committed_) {
        for (auto file = files_.rbegin(); file != files_.rend(); ++file) (*file)->discard();
        removeJournalWhenSettled();
    }
    releaseFolderLock(lock_);
}

QString FileReplacement::draftPathOf(const QString& journalPath) {
    return journalPath + QStringLiteral(".new");
}

bool FileReplacement::left(const QString& journalPath) {
    return identityAtName(journalPath) || identityAtName(draftPathOf(journalPath));
}

bool FileReplacement::recover(const QString& journalPath, const ChangeMade& changeMade) {
    // The usual start: nothing to look at, and no lock taken.
    if (!left(journalPath)) return true;
    bool busy = false;
    int lock = takeFolderLock(folderOf(journalPath), busy);
    const bool recovered = !busy && recoverLocked(journalPath, changeMade);
    releaseFolderLock(lock);
    return recovered;
}

bool FileReplacement::begin() {
    if (begun_) return true;
    bool busy = false;
    lock_ = takeFolderLock(folderOf(journalPath_), busy);
    if (busy || !recoverLocked(journalPath_, changeMade_)) {
        releaseFolderLock(lock_);
        return false;
    }
    begun_ = true;
    return true;
}

StagedFile* FileReplacement::stage(const QString& finalPath) {
    if (!begun_ || committed_) return nullptr;
    auto file = std::make_unique<StagedFile>(finalPath);
    if (file->temporaryPath().isEmpty()) return nullptr;
    files_.push_back(std::move(file));
    if (!writeJournal(std::nullopt)) {
        files_.pop_back();
        return nullptr;
    }
    // Kept on failure too, so that whatever open() made is removed.
    return files_.back()->open() ? files_.back().get() : nullptr;
}

bool FileReplacement::prepare(const QJsonObject& mark) {
    return begun_ && !committed_ && writeJournal(mark);
}

bool FileReplacement::place() {
    return std::all_of(files_.begin(), files_.end(), [](const auto& file) { return file->place(); });
}

bool FileReplacement::undo() {
    bool restored = true;
    for (auto file = files_.rbegin(); file != files_.rend(); ++file)
        restored = (*file)->undo() && (*file)->discard() && restored;
    removeJournalWhenSettled();
    return restored;
}

bool FileReplacement::commit() {
    committed_ = true;
    bool dropped = true;
    for (const auto& file : files_) dropped = file->dropBackup() && dropped;
    // A backup that stays is removed by the next recover(), which the journal sends forward.
    return dropped && (!journalWritten_ || removeJournal(journalPath_));
}

bool FileReplacement::writeJournal(const std::optional<QJsonObject>& mark) {
    QJsonArray files;
    for (const auto& file : files_)
        files.append(QJsonObject{{QStringLiteral("target"), file->finalPath()},
                                 {QStringLiteral("temporary"), file->temporaryPath()},
                                 {QStringLiteral("backup"), file->backupPath()},
                                 {QStringLiteral("staged"), identityJson(file->identity())}});
    QJsonObject journal{{QStringLiteral("files"), files}};
    if (mark) journal.insert(QStringLiteral("mark"), *mark);
    if (!writeWhole(journalPath_, QJsonDocument(journal).toJson(QJsonDocument::Compact))) return false;
    journalWritten_ = true;
    return true;
}

void FileReplacement::removeJournalWhenSettled() {
    const bool settled =
        std::none_of(files_.begin(), files_.end(), [](const auto& file) { return file->pending(); });
    if (journalWritten_ && settled && removeJournal(journalPath_)) journalWritten_ = false;
}
