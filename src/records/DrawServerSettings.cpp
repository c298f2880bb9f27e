#include "DrawServerSettings.h"

#include <QFileInfo>

#include "SettingsFile.h"

bool isReadableByOwnerOnly(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return false;
    return !info.permission(QFile::ReadGroup) && !info.permission(QFile::ReadOther);
}

DrawServerSettings DrawServerSettings::read(const QString& settingsPath) {
    DrawServerSettings result;
    if (!QFileInfo(settingsPath).isFile()) return result;
    const SettingsFile settings = SettingsFile::read(settingsPath);
    const QString section = QStringLiteral("DrawServer");
    result.serverName = settings.value(section, u"serverName");
    result.dbname = settings.value(section, u"dbname");
    result.dbusername = settings.value(section, u"dbusername");
    if (isReadableByOwnerOnly(settingsPath)) result.dbPwd = settings.value(section, u"dbPwd");
    return result;
}
