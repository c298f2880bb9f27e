/*
 * Reads the device and inode of a path, through stat after links are followed or lstat at the name
 * itself, and syncs a folder through a read-only descriptor opened on it.
 */
#include "FileIdentity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

namespace {

std::optional<FileIdentity> identityFrom(int result, const struct stat& status) {
    if (result != 0) return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino};
}

}  // namespace

std::optional<FileIdentity> identityOf(const QString& path) {
    struct stat status {};
    return identityFrom(::stat(QFile::encodeName(path).constData(), &status), status);
}

std::optional<FileIdentity> identityAtName(const QString& path) {
    struct stat status {};
    return identityFrom(::lstat(QFile::encodeName(path).constData(), &status), status);
}

void syncFolder(const QString& folder) {
    // A name that is not a folder fails to open here and is left unsynced; the result of fsync is
    // not checked.
    const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    ::fsync(descriptor);
    ::close(descriptor);
}
