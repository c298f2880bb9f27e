#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <cctype>
#include <string>

#include "records/DrawServerSettings.h"
#include "records/SettingsFile.h"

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

struct IniCase {
    const char* name;
    QByteArray file;   // the whole of tavrex.ini
    QString password;  // what [DrawServer] dbPwd reads as
};

void PrintTo(const IniCase& c, std::ostream* os) {
    *os << c.name;
}

class IniFileTest : public ::testing::TestWithParam<IniCase> {};

std::string nameOf(const ::testing::TestParamInfo<IniCase>& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

}  // namespace

// tavrex.ini as users of the desktop program write it: the value after the first "=", ends trimmed, one
// pair of enclosing quotes removed, and nothing else interpreted.
TEST_P(IniFileTest, ReadsTheValueAsWritten) {
    QTemporaryDir dir;
    EXPECT_EQ(DrawServerSettings::read(writeSettings(dir, GetParam().file, kOwnerOnly)).dbPwd,
              GetParam().password);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniFileTest,
    ::testing::Values(
        IniCase{"plain", "[DrawServer]\ndbPwd=secret\n", "secret"},
        IniCase{"names in any case", "[drawSERVER]\nDBPWD=secret\n", "secret"},
        IniCase{"blanks around names and value", "  [ DrawServer ]  \n \t dbPwd \t=  se cret \t \n",
                "se cret"},
        IniCase{"quotes keep blanks", "[DrawServer]\ndbPwd=\"  se cret \"\n", "  se cret "},
        IniCase{"one pair of quotes", "[DrawServer]\ndbPwd=\"\"x\"\"\n", "\"x\""},
        IniCase{"unpaired quote", "[DrawServer]\ndbPwd=\"x\n", "\"x"},
        IniCase{"empty quotes", "[DrawServer]\ndbPwd=\"\"\n", ""},
        IniCase{"backslashes", "[DrawServer]\ndbPwd=C:\\temp\\new\n", "C:\\temp\\new"},
        IniCase{"quoted backslashes", "[DrawServer]\ndbPwd=\"a\\\"b\\\\\"\n", "a\\\"b\\\\"},
        IniCase{"at sign", "[DrawServer]\ndbPwd=@x\n", "@x"},
        IniCase{"at type", "[DrawServer]\ndbPwd=@ByteArray(x)\n", "@ByteArray(x)"},
        IniCase{"comma", "[DrawServer]\ndbPwd=a, b ,c\n", "a, b ,c"},
        IniCase{"percent", "[DrawServer]\ndbPwd=%U4F60%41\n", "%U4F60%41"},
        IniCase{"equals and semicolon", "[DrawServer]\ndbPwd=a=b ; c # d\n", "a=b ; c # d"},
        IniCase{"windows line ends", "[DrawServer]\r\ndbPwd=secret\r\n", "secret"},
        IniCase{"UTF-8 with byte-order mark", "\xEF\xBB\xBF[DrawServer]\ndbPwd=彩票\n", "彩票"},
        IniCase{"GB18030", "[DrawServer]\ndbPwd=\xB2\xCA\xC6\xB1\n", "彩票"},
        IniCase{"ideographic space is no blank", "[DrawServer]\ndbPwd=彩票\xE3\x80\x80\n", "彩票\u3000"},
        IniCase{"first of two", "[DrawServer]\ndbPwd=first\ndbPwd=second\n", "first"},
        IniCase{"commented out", "[DrawServer]\n;dbPwd=x\n#dbPwd=y\n", ""},
        IniCase{"other section", "[Web]\ndbPwd=x\n[DrawServer]\nserverName=h\n", ""},
        IniCase{"before any section", "dbPwd=x\n[DrawServer]\n", ""},
        IniCase{"section after another", "[Web]\nWebSiteAddress=x\n[DrawServer]\ndbPwd=secret", "secret"}),
    nameOf);

TEST(SettingsFile, WebSiteAddressHoldingACommaIsKept) {
    const SettingsFile settings =
        SettingsFile::parse("[web]\nwebsiteaddress = http://www.example.com/draws?ids=1,2&a=@b\n");
    EXPECT_EQ(settings.value(u"Web", u"WebSiteAddress"), "http://www.example.com/draws?ids=1,2&a=@b");
    EXPECT_EQ(SettingsFile::read(QStringLiteral("/nonexistent/tavrex.ini")).value(u"Web", u"WebSiteAddress"),
              QString());
}

TEST(DrawServerSettings, ReadsTheFourValuesOfAnOwnerOnlyFile) {
    QTemporaryDir dir;
    const QString path = writeSettings(dir,
                                       "[DrawServer]\nserverName=192.0.2.10,1433\ndbname=lot;db\n"
                                       "dbusername=彩票\ndbPwd=\"p;a+s {w}d\"\n[Web]\nWebSiteAddress=x\n",
                                       kOwnerOnly);
    const DrawServerSettings s = DrawServerSettings::read(path);
    EXPECT_EQ(s.serverName, "192.0.2.10,1433");
    EXPECT_EQ(s.dbname, "lot;db");
    EXPECT_EQ(s.dbusername, "彩票");
    EXPECT_EQ(s.dbPwd, "p;a+s {w}d");
}

// The password is used only from a file that no one but its owner may read or write: whoever may write it
// can point the server at their own host.
TEST(DrawServerSettings, PasswordOfAFileOthersMayReadOrWriteIsNotUsed) {
    const QByteArray text = "[DrawServer]\nserverName=h,1433\ndbname=d\ndbusername=u\ndbPwd=secret\n";
    const std::pair<mode_t, const char*> modes[] = {
        {0600, "secret"}, {0400, "secret"}, {0700, "secret"}, {0611, "secret"}, {0200, "secret"},
        {0640, ""},       {0604, ""},       {0644, ""},       {0620, ""},       {0602, ""},
        {0660, ""},       {0606, ""},       {0622, ""},       {0666, ""},
    };
    for (const auto& [mode, password] : modes) {
        SCOPED_TRACE(mode);
        QTemporaryDir dir;
        const QString path = writeSettings(dir, text, kOwnerOnly);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        const DrawServerSettings s = DrawServerSettings::read(path);
        EXPECT_EQ(s.serverName, ::geteuid() == 0 || (mode & 0400) ? "h,1433" : "");
        EXPECT_EQ(s.dbPwd, ::geteuid() == 0 || (mode & 0400) ? password : "");
    }
}

// A link is read as the file it leads to, with that file's mode.
TEST(DrawServerSettings, LinkIsJudgedByTheFileItLeadsTo) {
    QTemporaryDir dir;
    const QString target = writeSettings(dir, "[DrawServer]\ndbPwd=secret\n", kOwnerOnly);
    const QString link = dir.filePath(QStringLiteral("link.ini"));
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_EQ(DrawServerSettings::read(link).dbPwd, "secret");
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0602), 0);
    EXPECT_EQ(DrawServerSettings::read(link).dbPwd, QString());
}

TEST(DrawServerSettings, PipeOrFolderGivesEmptySettingsWithoutWaiting) {
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("tavrex.ini"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_EQ(DrawServerSettings::read(pipe).serverName, QString());
    EXPECT_EQ(DrawServerSettings::read(dir.path()).serverName, QString());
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
