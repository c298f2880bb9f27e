#pragma once

#include <QString>

// Where the remote draw-data server is and how to log in, read from [DrawServer] of the settings file
// at each use and never written. The password is taken only from a file that no one but its owner can
// read or write, and must never be shown or logged.
struct DrawServerSettings {
    QString serverName;  // host,port
    QString dbname;
    QString dbusername;
    QString dbPwd;

    // A missing file gives empty settings; a file that its group or others may read or write gives an
    // empty password.
    static DrawServerSettings read(const QString& settingsPath);
};
