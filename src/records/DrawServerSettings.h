#pragma once

#include <QString>

// Where the remote draw-data server is and how to log in, read from [DrawServer] of the settings file
// at each use and never written. The password is taken only from a file that no one but its owner can
// read, and must never be shown or logged.
struct DrawServerSettings {
    QString serverName;  // host,port
    QString dbname;
    QString dbusername;
    QString dbPwd;

    // A missing file gives empty settings; a file others can read gives an empty password.
    static DrawServerSettings read(const QString& settingsPath);
};

// True when the file exists and neither its group nor others may read it.
bool isReadableByOwnerOnly(const QString& path);
