#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "records/DrawServerSettings.h"

namespace {

QString writeSettings(const QTemporaryDir& dir, const QByteArray& text, QFile::Permissions permissions) {
    const QString path = dir.filePath(QStringLiteral("tavrex.ini"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();
    EXPECT_TRUE(file.setPermissions(permissions));
    return path;
}

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

}  // namespace

TEST(DrawServerSettings, ReadsTheFourValuesOfAnOwnerOnlyFile) {
    QTemporaryDir dir;
    // A value holding ";" must be quoted in the file; an unquoted "," still reads as one text.
    const QString path = writeSettings(dir,
                                       "[DrawServer]\nserverName=192.0.2.10,1433\ndbname=\"lot;db\"\n"
                                       "dbusername=彩票\ndbPwd=\"p;a+s {w}d\"\n[Web]\nWebSiteAddress=x\n",
                                       kOwnerOnly);
    const DrawServerSettings s = DrawServerSettings::read(path);
    EXPECT_EQ(s.serverName, "192.0.2.10,1433");
    EXPECT_EQ(s.dbname, "lot;db");
    EXPECT_EQ(s.dbusername, "彩票");
    EXPECT_EQ(s.dbPwd, "p;a+s {w}d");
}

TEST(DrawServerSettings, PasswordOfAFileOthersCanReadIsNotUsed) {
    const QByteArray text = "[DrawServer]\nserverName=h,1433\ndbname=d\ndbusername=u\ndbPwd=secret\n";
    for (const QFile::Permissions extra :
         {QFile::Permissions(QFile::ReadGroup), QFile::Permissions(QFile::ReadOther)}) {
        QTemporaryDir dir;
        const DrawServerSettings s = DrawServerSettings::read(writeSettings(dir, text, kOwnerOnly | extra));
        EXPECT_EQ(s.serverName, "h,1433");
        EXPECT_EQ(s.dbusername, "u");
        EXPECT_EQ(s.dbPwd, QString());
    }
}

TEST(DrawServerSettings, MissingFileOrKeysGiveEmptyTexts) {
    QTemporaryDir dir;
    const DrawServerSettings missing = DrawServerSettings::read(dir.filePath(QStringLiteral("tavrex.ini")));
    EXPECT_TRUE(missing.serverName.isEmpty() && missing.dbname.isEmpty() && missing.dbusername.isEmpty() &&
                missing.dbPwd.isEmpty());
    const DrawServerSettings partial =
        DrawServerSettings::read(writeSettings(dir, "[DrawServer]\ndbPwd=a,b\n", kOwnerOnly));
    EXPECT_EQ(partial.serverName, QString());
    EXPECT_EQ(partial.dbPwd, "a,b");
}
