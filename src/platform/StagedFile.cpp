#include "StagedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>

namespace {

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

bool absent(const QByteArray& path) {
    struct stat status {};
    return ::lstat(path.constData(), &status) != 0 && errno == ENOENT;
}

// A name beside the final file that no file has at the moment.
QString freshName(const QString& finalPath) {
    const QFileInfo info(finalPath);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = QStringLiteral(".%1.%2")
                                 .arg(info.fileName())
                                 .arg(QRandomGenerator::global()->generate64(), 16, 36, QLatin1Char('0'));
        const QString path = QDir(info.path()).filePath(name);
        if (absent(encoded(path))) return path;
    }
    return {};
}

// A rename that never replaces a file at the new name. Where the file system cannot tell the kernel so,
// the name is looked at just before.
bool renameNoReplace(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return true;
    return (errno == EINVAL || errno == ENOSYS) && absent(to) &&
           ::rename(from.constData(), to.constData()) == 0;
}

}  // namespace

StagedFile::StagedFile(QString finalPath) : finalPath_(std::move(finalPath)) {
    temporaryPath_ = freshName(finalPath_);
    backupPath_ = freshName(finalPath_);
    if (temporaryPath_.isEmpty() || backupPath_.isEmpty() || temporaryPath_ == backupPath_) {
        temporaryPath_.clear();
        backupPath_.clear();
    }
}

StagedFile::~StagedFile() {
    discard();
}

bool StagedFile::discard() {
    file_.close();
    if (temporaryMade_ && ::unlink(encoded(temporaryPath_).constData()) != 0 && errno != ENOENT) return false;
    temporaryMade_ = false;
    return true;
}

bool StagedFile::open() {
    if (temporaryPath_.isEmpty() || temporaryMade_) return false;
    const int descriptor =
        ::open(encoded(temporaryPath_).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0) return false;
    temporaryMade_ = true;
    struct stat made {};
    if (::fstat(descriptor, &made) != 0) {
        ::close(descriptor);
        return false;
    }
    identity_ = FileIdentity{made.st_dev, made.st_ino};
    // A replaced file keeps its mode; a new one gets the usual mode less the umask, as open gave it.
    struct stat old {};
    if (::stat(encoded(finalPath_).constData(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(descriptor, old.st_mode & 07777);
    return file_.open(descriptor, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle);
}

bool StagedFile::finish() {
    return file_.isOpen() && file_.flush() && file_.error() == QFileDevice::NoError &&
           ::fsync(file_.handle()) == 0;
}

bool StagedFile::takeBackup() {
    const QByteArray finalName = encoded(finalPath_);
    struct stat old {};
    if (::lstat(finalName.constData(), &old) != 0) return errno == ENOENT;  // nothing to keep
    if (!S_ISREG(old.st_mode)) return false;
    const QByteArray backupName = encoded(backupPath_);
    // A second name for the old file keeps its bytes without copying them; where the file system has no
    // hard links, the old file moves to the backup name for the moment of the swap.
    if (::link(finalName.constData(), backupName.constData()) == 0) {
        backup_ = Backup::SecondName;
        return true;
    }
    if (errno == EEXIST || !renameNoReplace(finalName, backupName)) return false;
    backup_ = Backup::Moved;
    return true;
}

void StagedFile::putBackAfterFailedSwap() {
    const QByteArray backupName = encoded(backupPath_);
    // The failed rename left the final name as it was: holding the old file too, or nothing.
    if (backup_ == Backup::SecondName) {
        if (::unlink(backupName.constData()) == 0) backup_ = Backup::None;
    } else if (backup_ == Backup::Moved) {
        // Should the old file not go back, it stays under its backup name rather than be lost.
        if (renameNoReplace(backupName, encoded(finalPath_))) backup_ = Backup::None;
    }
}

bool StagedFile::place() {
    if (!file_.isOpen() || placed_ || !takeBackup()) return false;
    file_.close();
    if (::rename(encoded(temporaryPath_).constData(), encoded(finalPath_).constData()) != 0) {
        putBackAfterFailedSwap();
        return false;
    }
    temporaryMade_ = false;
    placed_ = true;
    syncFolder(QFileInfo(finalPath_).path());
    return true;
}

bool StagedFile::undo() {
    if (!placed_) return true;
    const QByteArray finalName = encoded(finalPath_);
    if (backup_ == Backup::None) {
        // No old file: the name goes, unless something else has taken it since.
        if (identityAtName(finalPath_) == identity_ && ::unlink(finalName.constData()) != 0) return false;
    } else if (::rename(encoded(backupPath_).constData(), finalName.constData()) != 0) {
        return false;
    }
    backup_ = Backup::None;
    placed_ = false;
    syncFolder(QFileInfo(finalPath_).path());
    return true;
}

bool StagedFile::dropBackup() {
    // Before the swap, or after a failed one, a backup holds the only copy of the old file.
    if (!placed_) return backup_ == Backup::None;
    if (backup_ == Backup::None) return true;
    if (::unlink(encoded(backupPath_).constData()) != 0 && errno != ENOENT) return false;
    backup_ = Backup::None;
    // Before the journal that names it goes: a backup back after a power cut would stay for good.
    syncFolder(QFileInfo(finalPath_).path());
    return true;
}
