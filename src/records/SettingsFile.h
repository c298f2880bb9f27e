#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <vector>

// tavrex.ini read as a plain INI file, the way users of the desktop program write it:
// - "[name]" starts a section; "key=value" is a key of the section above it; every other line (a
//   comment, a key before any section, a line without "=") is ignored;
// - section and key names are compared without regard to case, with blanks at their ends removed;
// - the value is the text after the first "=", with blanks (spaces, tabs) at its ends removed and then
//   one pair of enclosing double quotes removed; nothing else is interpreted: no escapes, no "@" types,
//   no lists, no comments after a value ("C:\temp\new", "@x", "a,b" and "x ; y" stay as written);
// - the bytes are read as UTF-8 (a leading byte-order mark dropped), or as GB18030 when they are not
//   valid UTF-8, as a Chinese Windows editor saves them.
// When a key appears more than once in a section of that name, the first one counts.
class SettingsFile {
public:
    // How much of what stands at the settings file's name may be used.
    enum class Trust {
        Whole,          // no one but its owner may read or change it (or nothing stands there)
        AllButSecrets,  // others may read it, so a password in it is no secret
        Nothing,        // others may change or replace it, or it is no regular file: nothing is read
    };

    // The file at path, the one reader of the settings, opened as a TrustedFile with a link followed:
    // nothing of it is used unless it is trusted. A missing or unreadable file reads as a file without
    // values; a refused one too, with Trust::Nothing.
    static SettingsFile read(const QString& path);
    static SettingsFile parse(const QByteArray& bytes);

    // The value of the key in the section; empty when there is none.
    QString value(QStringView section, QStringView key) const;
    Trust trust() const { return trust_; }

private:
    struct Entry {
        QString section;
        QString key;
        QString value;
    };
    std::vector<Entry> entries_;
    Trust trust_ = Trust::Whole;
};
