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
    // The settings file may be changed or replaced by others, or is no regular file: none of it is read,
    // and OnlineUpdate::run connects nowhere.
    bool refused = false;

    // A missing file gives empty settings; a file that its group or others may read gives an empty
    // password; one that they may change (SettingsFile::read) gives empty settings, refused.
    static DrawServerSettings read(const QString& settingsPath);
};
