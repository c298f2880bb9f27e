#pragma once

#include <QDir>
#include <QString>

// The folder of the executable, holding the database, the help file, the settings and the slip folders.
// Passed in as a value so tests can use a temporary one.
class ProgramFolder {
public:
    explicit ProgramFolder(QString path) : path_(std::move(path)) {}
    static ProgramFolder ofApplication();

    const QString& path() const { return path_; }
    QString file(const QString& name) const { return QDir(path_).filePath(name); }
    QString databasePath() const { return file(QStringLiteral("mstdgkcj.dll")); }
    QString settingsPath() const { return file(QStringLiteral("tavrex.ini")); }
    QString helpPath() const { return file(QStringLiteral("help.chm")); }

private:
    QString path_;
};
