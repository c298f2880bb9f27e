/*
 * Turns the [DrawServer] section of the settings file into DrawServerSettings, and takes the
 * password only when the file's trust is Whole.
 */
#include "DrawServerSettings.h"

#include "SettingsFile.h"

DrawServerSettings DrawServerSettings::read(const QString& settingsPath) {
    const SettingsFile settings = SettingsFile::read(settingsPath);
    DrawServerSettings result;
    // A refused file yields no entries, so the three values read below stay empty too.
    result.refused = settings.trust() == SettingsFile::Trust::Nothing;
    const QString section = QStringLiteral("DrawServer");
    result.serverName = settings.value(section, u"serverName");
    result.dbname = settings.value(section, u"dbname");
    result.dbusername = settings.value(section, u"dbusername");
    // Whoever may read the file learns the password.
    if (settings.trust() == SettingsFile::Trust::Whole) result.dbPwd = settings.value(section, u"dbPwd");
    return result;
}
