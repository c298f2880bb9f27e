#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

// The folder of the executable, holding the database, the help file, the settings and the slip folders.
// Passed in as a value so tests can use a temporary one.
class ProgramFolder {
public:
    explicit ProgramFolder(QString path, QString executableName = QStringLiteral("tavrex"))
        : path_(std::move(path)), executableName_(std::move(executableName)) {}
    static ProgramFolder ofApplication();

    const QString& path() const { return path_; }
    QString file(const QString& name) const { return QDir(path_).filePath(name); }
    QString databasePath() const { return file(QStringLiteral("mstdgkcj.dll")); }
    QString settingsPath() const { return file(QStringLiteral("tavrex.ini")); }
    QString helpPath() const { return file(QStringLiteral("help.chm")); }
    QString executablePath() const { return file(executableName_); }
    QString iconPath() const { return file(QStringLiteral("tavrex.png")); }
    // What a save in progress journals, for the next start to finish or undo after a crash.
    QString saveJournalPath() const { return file(QStringLiteral("tavrex-save.journal")); }
    // The files the program itself consists of, reads and writes, which no slip may replace; the files
    // SQLite keeps beside the database are named in records (databasefiles::ownFilesOf).
    QStringList ownFiles() const;

private:
    QString path_;
    QString executableName_;
};
