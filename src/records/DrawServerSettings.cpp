#include "DrawServerSettings.h"

#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>

#include "SettingsFile.h"

namespace {

// Whoever may read the file learns the password; whoever may write it can point the server at their own
// host and receive it there.
constexpr mode_t kOthersAccess = S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;

bool isOwnerOnly(const struct stat& status) {
    return S_ISREG(status.st_mode) && (status.st_mode & kOthersAccess) == 0;
}

}  // namespace

DrawServerSettings DrawServerSettings::read(const QString& settingsPath) {
    DrawServerSettings result;
    // Opening a pipe would wait for a writer.
    if (!QFileInfo(settingsPath).isFile()) return result;
    QFile file(settingsPath);
    if (!file.open(QIODevice::ReadOnly)) return result;
    // The mode is checked on the file that is read, so that no other file can take its name in between.
    struct stat status {};
    if (::fstat(file.handle(), &status) != 0 || !S_ISREG(status.st_mode)) return result;
    const SettingsFile settings = SettingsFile::parse(file.readAll());
    const QString section = QStringLiteral("DrawServer");
    result.serverName = settings.value(section, u"serverName");
    result.dbname = settings.value(section, u"dbname");
    result.dbusername = settings.value(section, u"dbusername");
    if (isOwnerOnly(status)) result.dbPwd = settings.value(section, u"dbPwd");
    return result;
}
