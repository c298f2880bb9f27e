#pragma once

#include <sys/stat.h>

#include <QByteArray>
#include <QString>
#include <optional>

// A file whose contents decide what the program does (its settings, a save's journal), opened so that only
// a file no one else could have put there or changed is taken at its word: a regular file of the running
// user or root that group and others may not write, in a folder of the running user or root that group
// and others may not write, unless its sticky bit keeps them to their own files. Opening never waits: a
// pipe or a device at the name is refused at once, and nothing is read past a bound.
// Whether a file or folder belongs to a user other than the running one and root.
bool ownedByAnotherUser(const struct stat& status);

class TrustedFile {
public:
    enum class Links { Follow, Refuse };
    enum class Verdict {
        Missing,     // nothing at the name, in a folder that others cannot put a file in
        Unreadable,  // something there that cannot be opened (no access, or the folder cannot be opened)
        Refused,  // others may have put it there or changed it (missing ones too), or it is no regular file
        Trusted,
    };

    // With Links::Refuse a link at the name itself is refused rather than followed.
    static TrustedFile open(const QString& path, Links links);

    ~TrustedFile();
    TrustedFile(TrustedFile&& other) noexcept;
    TrustedFile& operator=(TrustedFile&&) = delete;
    TrustedFile(const TrustedFile&) = delete;
    TrustedFile& operator=(const TrustedFile&) = delete;

    Verdict verdict() const { return verdict_; }
    // Of a trusted file: whether group or others may read it.
    bool othersMayRead() const;
    // A trusted file's bytes; nothing when it holds more than limit bytes or a read fails.
    std::optional<QByteArray> read(qint64 limit) const;

private:
    explicit TrustedFile(Verdict verdict, int descriptor = -1, const struct stat& status = {});

    Verdict verdict_;
    int descriptor_;
    struct stat status_;
};
