#include "FileReplacement.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>

#include "TrustedFile.h"

namespace {

const QString kFiles = QStringLiteral("files");
const QString kMark = QStringLiteral("mark");
const QString kWaiting = QStringLiteral("waiting");
const QString kTarget = QStringLiteral("target");
const QString kTemporary = QStringLiteral("temporary");
const QString kBackup = QStringLiteral("backup");
const QString kStaged = QStringLiteral("staged");
const QString kFolder = QStringLiteral("folder");
const QString kChangeMade = QStringLiteral("changeMade");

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
// journal is always one complete version or the one before. The draft is a new file: whatever stands at
// its name (a pipe included) makes the write fail rather than wait or write into it.
bool writeWhole(const QString& journalPath, const QJsonObject& journal) {
    const QByteArray bytes = QJsonDocument(journal).toJson(QJsonDocument::Compact);
    if (bytes.size() > FileReplacement::JournalLimit) return false;
    const QByteArray draft = encoded(FileReplacement::draftPathOf(journalPath));
    const int descriptor =
        ::open(draft.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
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

// One journaled file: its final name, its temporary and backup names beside it, the staged file once it
// was staged, the final name's folder as it was then, and, once a recovery told it, whether the change was
// made.
struct Entry {
    QString target;
    QString temporary;
    QString backup;
    std::optional<FileIdentity> staged;
    std::optional<FileIdentity> folder;
    std::optional<bool> changeMade;

    static Entry from(const QJsonValue& value) {
        const QJsonValue made = value[kChangeMade];
        return Entry{
            value[kTarget].toString(),    value[kTemporary].toString(),
            value[kBackup].toString(),    identityFrom(value[kStaged]),
            identityFrom(value[kFolder]), made.isBool() ? std::optional<bool>(made.toBool()) : std::nullopt};
    }

    QJsonObject json() const {
        QJsonObject object{{kTarget, target},
                           {kTemporary, temporary},
                           {kBackup, backup},
                           {kStaged, identityJson(staged)},
                           {kFolder, identityJson(folder)}};
        if (changeMade) object.insert(kChangeMade, *changeMade);
        return object;
    }
};

// A name a replacement picks for a final name's temporary or backup file: hidden beside it, the final
// name followed by a dot and sixteen letters or digits (StagedFile).
bool isOwnNameOf(const QString& target, const QString& name) {
    const QFileInfo info(name);
    const QString pattern = QStringLiteral("\\.") + QRegularExpression::escape(QFileInfo(target).fileName()) +
                            QStringLiteral("\\.[0-9a-z]{16}");
    return info.path() == folderOf(target) &&
           QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(info.fileName()).hasMatch();
}

// An entry the program wrote: nothing of another's naming is ever removed or renamed.
bool isOwnEntry(const Entry& entry) {
    return QFileInfo(entry.target).isAbsolute() && QDir::cleanPath(entry.target) == entry.target &&
           !QFileInfo(entry.target).fileName().isEmpty() && entry.temporary != entry.backup &&
           isOwnNameOf(entry.target, entry.temporary) && isOwnNameOf(entry.target, entry.backup);
}

// The final name's folder is not the one the file was staged in: missing, or another in its place.
bool folderAway(const Entry& entry) {
    return entry.folder && identityOf(folderOf(entry.target)) != entry.folder;
}

// The change was made, so every swap was done: what is left is the old files' backups.
bool rollForward(const Entry& entry) {
    const bool removed = removeName(entry.backup) && removeName(entry.temporary);
    syncFolder(folderOf(entry.target));
    return removed;
}

// The change was not made: the old file back, or the name free again when it had none and still holds the
// staged file. A backup that cannot go back stays where it is, for the next try.
bool rollBack(const Entry& entry) {
    const std::optional<FileIdentity> backup = identityAtName(entry.backup);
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

QJsonArray jsonOf(const std::vector<Entry>& entries) {
    QJsonArray array;
    for (const Entry& entry : entries) array.append(entry.json());
    return array;
}

// A draft that a crash left goes, when it is the program's own.
bool dropDraft(const QString& journalPath) {
    const QString draft = FileReplacement::draftPathOf(journalPath);
    if (!identityAtName(draft)) return true;
    if (TrustedFile::open(draft, TrustedFile::Links::Refuse).verdict() != TrustedFile::Verdict::Trusted)
        return false;
    return removeName(draft);
}

// The entries a trusted journal leaves, each told whether the change was made; nothing when they cannot
// be told now. Entries the program did not write are dropped untouched.
std::optional<std::vector<Entry>> entriesOf(const QJsonObject& journal,
                                            const FileReplacement::ChangeMade& changeMade) {
    std::vector<Entry> entries;
    for (const QJsonValue& value : journal[kWaiting].toArray()) {
        Entry entry = Entry::from(value);
        if (entry.changeMade && isOwnEntry(entry)) entries.push_back(std::move(entry));
    }
    std::vector<Entry> files;
    for (const QJsonValue& value : journal[kFiles].toArray()) {
        Entry entry = Entry::from(value);
        if (isOwnEntry(entry)) files.push_back(std::move(entry));
    }
    if (files.empty()) return entries;
    const QJsonValue mark = journal[kMark];
    const std::optional<bool> made = mark.isObject() ? changeMade(mark.toObject()) : false;
    if (!made) return std::nullopt;
    for (Entry& entry : files) {
        entry.changeMade = made;
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Under the lock: a draft the crash left goes; the journal's files are settled one at a time as the change
// was or was not made, the journal rewritten with those left. A file whose folder is away, or that cannot
// be settled now, stays in the journal; waiting receives those.
FileReplacement::Recovery recoverLocked(const QString& journalPath,
                                        const FileReplacement::ChangeMade& changeMade, QJsonArray& waiting) {
    using Recovery = FileReplacement::Recovery;
    waiting = {};
    if (!dropDraft(journalPath)) return Recovery::Blocked;
    if (!identityAtName(journalPath)) return Recovery::Clean;
    const TrustedFile file = TrustedFile::open(journalPath, TrustedFile::Links::Refuse);
    const std::optional<QByteArray> bytes = file.read(FileReplacement::JournalLimit);
    if (!bytes) return Recovery::Blocked;
    const QJsonDocument journal = QJsonDocument::fromJson(*bytes);
    // Written whole, a journal that does not read is none of ours; nothing it might name is touched.
    if (!journal.isObject()) return removeJournal(journalPath) ? Recovery::Clean : Recovery::Blocked;
    const std::optional<std::vector<Entry>> entries = entriesOf(journal.object(), changeMade);
    if (!entries) return Recovery::Blocked;

    // Once told, the change is journaled with each file: a later row may take the same id.
    if (!journal[kFiles].toArray().isEmpty() && !entries->empty() &&
        !writeWhole(journalPath, QJsonObject{{kWaiting, jsonOf(*entries)}}))
        return Recovery::Blocked;
    std::vector<Entry> kept;
    for (auto entry = entries->begin(); entry != entries->end(); ++entry) {
        if (folderAway(*entry) || !(*entry->changeMade ? rollForward(*entry) : rollBack(*entry))) {
            kept.push_back(*entry);
            continue;
        }
        std::vector<Entry> rest = kept;
        rest.insert(rest.end(), entry + 1, entries->end());
        if (!rest.empty() && !writeWhole(journalPath, QJsonObject{{kWaiting, jsonOf(rest)}}))
            return Recovery::Blocked;
    }
    if (kept.empty()) return removeJournal(journalPath) ? Recovery::Clean : Recovery::Blocked;
    waiting = jsonOf(kept);
    return Recovery::Waiting;
}

}  // namespace

FileReplacement::FileReplacement(QString journalPath, ChangeMade changeMade)
    : journalPath_(std::move(journalPath)), changeMade_(std::move(changeMade)) {}

FileReplacement::~FileReplacement() {
    if (!committed_) {
        for (auto staged = files_.rbegin(); staged != files_.rend(); ++staged) staged->file->discard();
        closeJournalWhenSettled();
    }
    releaseFolderLock(lock_);
}

QString FileReplacement::draftPathOf(const QString& journalPath) {
    return journalPath + QStringLiteral(".new");
}

FileReplacement::Recovery FileReplacement::recover(const QString& journalPath, const ChangeMade& changeMade) {
    // The usual start: nothing to look at, and no lock taken.
    if (!identityAtName(journalPath) && !identityAtName(draftPathOf(journalPath))) return Recovery::Clean;
    bool busy = false;
    int lock = takeFolderLock(folderOf(journalPath), busy);
    QJsonArray waiting;
    const Recovery recovery = busy ? Recovery::Busy : recoverLocked(journalPath, changeMade, waiting);
    releaseFolderLock(lock);
    return recovery;
}

bool FileReplacement::begin() {
    if (begun_) return true;
    bool busy = false;
    lock_ = takeFolderLock(folderOf(journalPath_), busy);
    const bool ready = !busy && recoverLocked(journalPath_, changeMade_, waiting_) != Recovery::Blocked;
    if (!ready) {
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
    files_.push_back(Staged{std::move(file), identityOf(folderOf(finalPath))});
    if (!writeJournal(std::nullopt)) {
        files_.pop_back();
        return nullptr;
    }
    // Kept on failure too, so that whatever open() made is removed.
    StagedFile* const staged = files_.back().file.get();
    return staged->open() ? staged : nullptr;
}

bool FileReplacement::prepare(const QJsonObject& mark) {
    return begun_ && !committed_ && writeJournal(mark);
}

bool FileReplacement::place() {
    return std::all_of(files_.begin(), files_.end(),
                       [](const Staged& staged) { return staged.file->place(); });
}

bool FileReplacement::undo() {
    bool restored = true;
    for (auto staged = files_.rbegin(); staged != files_.rend(); ++staged)
        restored = staged->file->undo() && staged->file->discard() && restored;
    closeJournalWhenSettled();
    return restored;
}

bool FileReplacement::commit() {
    committed_ = true;
    bool dropped = true;
    for (const Staged& staged : files_) dropped = staged.file->dropBackup() && dropped;
    // A backup that stays is removed by the next recover(), which the journal sends forward.
    return dropped && closeJournal();
}

bool FileReplacement::writeJournal(const std::optional<QJsonObject>& mark) {
    QJsonArray files;
    for (const Staged& staged : files_)
        files.append(Entry{staged.file->finalPath(), staged.file->temporaryPath(), staged.file->backupPath(),
                           staged.file->identity(), staged.folder, std::nullopt}
                         .json());
    QJsonObject journal{{kFiles, files}};
    if (!waiting_.isEmpty()) journal.insert(kWaiting, waiting_);
    if (mark) journal.insert(kMark, *mark);
    if (!writeWhole(journalPath_, journal)) return false;
    journalWritten_ = true;
    return true;
}

bool FileReplacement::closeJournal() {
    if (!journalWritten_) return true;
    const bool closed = waiting_.isEmpty() ? removeJournal(journalPath_)
                                           : writeWhole(journalPath_, QJsonObject{{kWaiting, waiting_}});
    if (closed) journalWritten_ = false;
    return closed;
}

void FileReplacement::closeJournalWhenSettled() {
    if (std::none_of(files_.begin(), files_.end(),
                     [](const Staged& staged) { return staged.file->pending(); }))
        closeJournal();
}
