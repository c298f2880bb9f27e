/*
 * Reads the settings file through TrustedFile, decodes its bytes and parses them into a flat list
 * of section, key and value entries that value() searches in order. read() sets the trust level
 * from the file's verdict and permissions; parse() also works on bytes alone and always leaves
 * Trust::Whole.
 */
#include "SettingsFile.h"

#include <QList>
#include <QStringDecoder>
#include <limits>
#include <optional>

#include "platform/TrustedFile.h"

namespace {

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QStringView withoutBlanks(QStringView text) {
    while (!text.isEmpty() && isBlank(text.front())) text = text.mid(1);
    while (!text.isEmpty() && isBlank(text.back())) text.chop(1);
    return text;
}

QString decode(QByteArray bytes) {
    // The byte-order mark is dropped before decoding, so a first line such as "[DrawServer]" still
    // starts with "[".
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    // A stateless decoder over all the bytes: any invalid sequence sets hasError, and the whole
    // file is then decoded again as GB18030.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    QStringDecoder gb18030("GB18030");
    return gb18030.decode(bytes);
}

}  // namespace

SettingsFile SettingsFile::read(const QString& path) {
    const TrustedFile file = TrustedFile::open(path, TrustedFile::Links::Follow);
    SettingsFile settings;
    switch (file.verdict()) {
        case TrustedFile::Verdict::Missing:
        case TrustedFile::Verdict::Unreadable:
            return settings;
        case TrustedFile::Verdict::Refused:
            settings.trust_ = Trust::Nothing;
            return settings;
        case TrustedFile::Verdict::Trusted:
            break;
    }
    // A failed read gives empty bytes and so no entries, while trust stays Whole unless others may
    // read the file.
    settings = parse(file.read(std::numeric_limits<qint64>::max()).value_or(QByteArray()));
    if (file.othersMayRead()) settings.trust_ = Trust::AllButSecrets;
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
            // A "[" line with no "]" leaves the current section in force, and "[]" names an empty
            // section.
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
