#include "SettingsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <optional>

namespace {

class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return descriptor_; }
    bool isOpen() const { return descriptor_ >= 0; }

private:
    int descriptor_;
};

bool ownedByAnother(const struct stat& status) {
    return status.st_uid != ::geteuid() && status.st_uid != 0;
}

// Whoever may write the file decides what it says: where the update connects, what the shell opens.
bool othersMayChange(const struct stat& file) {
    return ownedByAnother(file) || (file.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

// In a folder that others may write they can put a file of theirs in its place, unless the sticky bit
// keeps them to their own files.
bool othersMayReplaceItsFiles(const struct stat& folder) {
    return ownedByAnother(folder) ||
           ((folder.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (folder.st_mode & S_ISVTX) == 0);
}

bool othersMayRead(const struct stat& file) {
    return (file.st_mode & (S_IRGRP | S_IROTH)) != 0;
}

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QStringView withoutBlanks(QStringView text) {
    while (!text.isEmpty() && isBlank(text.front())) text = text.mid(1);
    while (!text.isEmpty() && isBlank(text.back())) text.chop(1);
    return text;
}

QString decode(QByteArray bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    QStringDecoder gb18030("GB18030");
    return gb18030.decode(bytes);
}

}  // namespace

SettingsFile SettingsFile::read(const QString& path) {
    SettingsFile refused;
    refused.trust_ = Trust::Nothing;
    const QFileInfo name(path);
    // The folder is judged as opened, and the file opened through it, so that no other folder or file can
    // take their names in between.
    const Descriptor folder(
        ::open(QFile::encodeName(name.absolutePath()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat folderStatus {};
    if (!folder.isOpen() || ::fstat(folder.get(), &folderStatus) != 0) return {};
    if (othersMayReplaceItsFiles(folderStatus)) return refused;
    // Opening a pipe without O_NONBLOCK would wait for a writer; O_NOCTTY keeps a terminal from becoming
    // the program's.
    const Descriptor file(::openat(folder.get(), QFile::encodeName(name.fileName()).constData(),
                                   O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file.isOpen()) return {};
    struct stat status {};
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) || othersMayChange(status))
        return refused;
    QFile bytes;
    if (!bytes.open(file.get(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) return {};
    SettingsFile settings = parse(bytes.readAll());
    if (othersMayRead(status)) settings.trust_ = Trust::AllButSecrets;
    return settings;
}

SettingsFile SettingsFile::parse(const QByteArray& bytes) {
    SettingsFile settings;
    const QString text = decode(bytes);
    std::optional<QString> section;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        const QStringView trimmed = withoutBlanks(line);
        if (trimmed.startsWith(QLatin1Char('['))) {
            const qsizetype end = trimmed.indexOf(QLatin1Char(']'));
            if (end > 0) section = withoutBlanks(trimmed.mid(1, end - 1)).toString();
            continue;
        }
        const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
        if (!section || equals < 0) continue;
        QStringView value = withoutBlanks(trimmed.mid(equals + 1));
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        settings.entries_.push_back(
            Entry{*section, withoutBlanks(trimmed.left(equals)).toString(), value.toString()});
    }
    return settings;
}

QString SettingsFile::value(QStringView section, QStringView key) const {
    for (const Entry& e : entries_)
        if (e.section.compare(section, Qt::CaseInsensitive) == 0 &&
            e.key.compare(key, Qt::CaseInsensitive) == 0)
            return e.value;
    return {};
}
