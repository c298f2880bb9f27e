#include "DrawServerSettings.h"

#include <QFileInfo>
#include <QSettings>
#include <QStringList>

namespace {

// An unquoted value holding "," reads back as a list; the user meant the text.
QString textOf(const QSettings& settings, const QString& key) {
    const QVariant value = settings.value(key);
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

}  // namespace

bool isReadableByOwnerOnly(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return false;
    return !info.permission(QFile::ReadGroup) && !info.permission(QFile::ReadOther);
}

DrawServerSettings DrawServerSettings::read(const QString& settingsPath) {
    DrawServerSettings result;
    if (!QFileInfo(settingsPath).isFile()) return result;
    const QSettings settings(settingsPath, QSettings::IniFormat);
    result.serverName = textOf(settings, QStringLiteral("DrawServer/serverName"));
    result.dbname = textOf(settings, QStringLiteral("DrawServer/dbname"));
    result.dbusername = textOf(settings, QStringLiteral("DrawServer/dbusername"));
    if (isReadableByOwnerOnly(settingsPath))
        result.dbPwd = textOf(settings, QStringLiteral("DrawServer/dbPwd"));
    return result;
}
