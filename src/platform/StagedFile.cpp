#include "StagedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <functional>

namespace {

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

// A name beside the final file that no file has yet, taken by make (which fails with EEXIST when the
// name is already there).
QString freshName(const QString& finalPath, const std::function<bool(const QByteArray&)>& make) {
    const QFileInfo info(finalPath);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = QStringLiteral(".%1.%2")
                                 .arg(info.fileName())
                                 .arg(QRandomGenerator::global()->generate64(), 16, 36, QLatin1Char('0'));
        const QString path = QDir(info.path()).filePath(name);
        if (make(encoded(path))) return path;
        if (errno != EEXIST) return {};
    }
    return {};
}

}  // namespace

StagedFile::StagedFile(QString finalPath) : finalPath_(std::move(finalPath)) {}

StagedFile::~StagedFile() {
    file_.close();
    if (!placed_ && !temporaryPath_.isEmpty()) ::unlink(encoded(temporaryPath_).constData());
    if (!backupPath_.isEmpty()) ::unlink(encoded(backupPath_).constData());
}

bool StagedFile::open() {
    int descriptor = -1;
    temporaryPath_ = freshName(finalPath_, [&](const QByteArray& path) {
        descriptor = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        return descriptor >= 0;
    });
    if (descriptor < 0) return false;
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

bool StagedFile::place() {
    if (!file_.isOpen() || placed_) return false;
    struct stat old {};
    if (::lstat(encoded(finalPath_).constData(), &old) == 0) {
        if (!S_ISREG(old.st_mode)) return false;
        const QByteArray finalName = encoded(finalPath_);
        // A second name for the old file keeps its bytes without copying them; where the file system has
        // no hard links, the old file moves to the backup name for the moment of the swap.
        backupPath_ = freshName(finalPath_, [&](const QByteArray& path) {
            return ::link(finalName.constData(), path.constData()) == 0;
        });
        if (backupPath_.isEmpty()) {
            backupPath_ = freshName(finalPath_, [](const QByteArray& path) {
                const int reserved = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
                if (reserved < 0) return false;
                ::close(reserved);
                return true;
            });
            if (backupPath_.isEmpty() ||
                ::rename(finalName.constData(), encoded(backupPath_).constData()) != 0) {
                if (!backupPath_.isEmpty()) ::unlink(encoded(backupPath_).constData());
                backupPath_.clear();
                return false;
            }
        }
    }
    file_.close();
    if (::rename(encoded(temporaryPath_).constData(), encoded(finalPath_).constData()) != 0) {
        // The old file is still (or again) under its name.
        if (!backupPath_.isEmpty() && !QFileInfo::exists(finalPath_))
            ::rename(encoded(backupPath_).constData(), encoded(finalPath_).constData());
        return false;
    }
    placed_ = true;
    return true;
}

void StagedFile::undo() {
    if (!placed_) return;
    // Should the old file fail to go back, it stays under its backup name rather than be lost.
    if (backupPath_.isEmpty())
        ::unlink(encoded(finalPath_).constData());
    else
        ::rename(encoded(backupPath_).constData(), encoded(finalPath_).constData());
    backupPath_.clear();
    placed_ = false;
    temporaryPath_.clear();
}
