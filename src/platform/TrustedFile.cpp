#include "TrustedFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <utility>

namespace {

bool othersMayWrite(const struct stat& status) {
    return (status.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

// In a folder that others may write they can put a file of theirs in its place, unless the sticky bit
// keeps them to their own files.
bool othersMayReplaceItsFiles(const struct stat& folder) {
    return ownedByAnotherUser(folder) || (othersMayWrite(folder) && (folder.st_mode & S_ISVTX) == 0);
}

class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return descriptor_; }
    int release() { return std::exchange(descriptor_, -1); }

private:
    int descriptor_;
};

}  // namespace

bool ownedByAnotherUser(const struct stat& status) {
    return status.st_uid != ::geteuid() && status.st_uid != 0;
}

TrustedFile::TrustedFile(Verdict verdict, int descriptor, const struct stat& status)
    : verdict_(verdict), descriptor_(descriptor), status_(status) {}

TrustedFile::~TrustedFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

TrustedFile::TrustedFile(TrustedFile&& other) noexcept
    : verdict_(other.verdict_), descriptor_(std::exchange(other.descriptor_, -1)), status_(other.status_) {}

TrustedFile TrustedFile::open(const QString& path, Links links) {
    const QFileInfo name(path);
    // The folder is judged as opened, and the file opened through it, so that no other folder or file can
    // take their names in between.
    const Descriptor folder(
        ::open(QFile::encodeName(name.absolutePath()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat folderStatus {};
    if (folder.get() < 0 || ::fstat(folder.get(), &folderStatus) != 0)
        return TrustedFile(Verdict::Unreadable);
    // Whatever stands there now, or is missing, another user may put there.
    if (othersMayReplaceItsFiles(folderStatus)) return TrustedFile(Verdict::Refused);
    // Opening a pipe without O_NONBLOCK would wait for a writer; O_NOCTTY keeps a terminal from becoming
    // the program's.
    const int flags =
        O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (links == Links::Refuse ? O_NOFOLLOW : 0);
    Descriptor file(::openat(folder.get(), QFile::encodeName(name.fileName()).constData(), flags));
    if (file.get() < 0) {
        if (errno == ENOENT) return TrustedFile(Verdict::Missing);
        return TrustedFile(errno == ELOOP && links == Links::Refuse ? Verdict::Refused : Verdict::Unreadable);
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) return TrustedFile(Verdict::Unreadable);
    if (!S_ISREG(status.st_mode) || ownedByAnotherUser(status) || othersMayWrite(status))
        return TrustedFile(Verdict::Refused);
    return TrustedFile(Verdict::Trusted, file.release(), status);
}

bool TrustedFile::othersMayRead() const {
    return (status_.st_mode & (S_IRGRP | S_IROTH)) != 0;
}

std::optional<QByteArray> TrustedFile::read(qint64 limit) const {
    if (verdict_ != Verdict::Trusted) return std::nullopt;
    QByteArray bytes;
    char block[1 << 16];
    for (;;) {
        const ssize_t n = ::read(descriptor_, block, sizeof block);
        if (n == 0) return bytes;
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (bytes.size() + n > limit) return std::nullopt;
        bytes.append(block, n);
    }
}
