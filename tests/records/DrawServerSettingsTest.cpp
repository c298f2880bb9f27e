/*
 * Tests how the [DrawServer] and [Web] values are read from tavrex.ini, and when the file is
 * trusted enough to use them. writeSettings makes the file in a QTemporaryDir with a chosen mode.
 * The parameterized IniFileTest feeds whole files through DrawServerSettings::read and compares
 * only dbPwd. The later tests change file and folder modes, owners, links and file kinds, and use
 * expectUse to check which values the two readers give and whether the read is refused.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cctype>
#include <string>

#include "records/DrawServerSettings.h"
#include "records/SettingsFile.h"
#include "support/LateWriterPipe.h"
#include "support/QtPrinters.h"
#include "support/SecondUser.h"

namespace {

// Truncates any earlier tavrex.ini in dir, then sets the mode after writing. A failed open or mode
// change is only a non-fatal EXPECT failure, so the path is still returned.
QString writeSettings(const QTemporaryDir& dir, const QByteArray& text, QFile::Permissions permissions) {
    const QString path = dir.filePath(QStringLiteral("tavrex.ini"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();
    EXPECT_TRUE(file.setPermissions(permissions));
    return path;
}

// Owner read and write only; the permission table below shows this mode gives every value,
// password included.
constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

// One parameter of IniFileTest; name also names the generated test through nameOf.
struct IniCase {
    const char* name;
    QByteArray file;   // the whole of tavrex.ini
    QString password;  // what [DrawServer] dbPwd reads as
};

// Lets gtest print a failing parameter by its name instead of its raw bytes.
void PrintTo(const IniCase& c, std::ostream* os) {
    *os << c.name;
}

class IniFileTest : public ::testing::TestWithParam<IniCase> {};

// gtest test names allow only letters, digits and underscores, so every other char becomes '_':
// "UTF-8 with byte-order mark" becomes UTF_8_with_byte_order_mark. The cast to unsigned char keeps
// bytes above 127 from reaching isalnum as negative values.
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
    // The file is owner-only, so its mode never withholds dbPwd and only the parsing decides the
    // result.
    QTemporaryDir dir;
    EXPECT_EQ(DrawServerSettings::read(writeSettings(dir, GetParam().file, kOwnerOnly)).dbPwd,
              GetParam().password);
}

// An empty expected password marks a key that must not be found: a commented line, another
// section, or a key before any section. "first of two" shows that a repeated key keeps its first
// value.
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

// Section and key names match in any case, and the comma and '@' in the value are kept as written.
// A file that does not exist gives an empty QString, not an error.
TEST(SettingsFile, WebSiteAddressHoldingACommaIsKept) {
    const SettingsFile settings =
        SettingsFile::parse("[web]\nwebsiteaddress = http://www.example.com/draws?ids=1,2&a=@b\n");
    EXPECT_EQ(settings.value(u"Web", u"WebSiteAddress"), "http://www.example.com/draws?ids=1,2&a=@b");
    EXPECT_EQ(SettingsFile::read(QStringLiteral("/nonexistent/tavrex.ini")).value(u"Web", u"WebSiteAddress"),
              QString());
}

// The values hold a comma, semicolons, a plus and braces. read returns each as written, with only
// the enclosing quotes of dbPwd removed.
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

namespace {

// Each value expectUse checks has its own text, so an empty result shows exactly which value was
// withheld.
const QByteArray kAllSettings =
    "[DrawServer]\nserverName=h,1433\ndbname=d\ndbusername=u\ndbPwd=secret\n[Web]\nWebSiteAddress=http://x/"
    "\n";

// What of the file the two readers use.
enum class Use { Everything, AllButThePassword, Nothing };

// Reads path through both readers. refused holds only under Nothing; serverName, dbusername and
// the web address are kept unless Nothing; dbPwd is kept only under Everything. dbname is not
// checked here.
void expectUse(const QString& path, Use use) {
    const DrawServerSettings server = DrawServerSettings::read(path);
    const QString address = SettingsFile::read(path).value(u"Web", u"WebSiteAddress");
    const auto when = [](bool used, const char* value) {
        return used ? QString::fromLatin1(value) : QString();
    };
    EXPECT_EQ(server.refused, use == Use::Nothing);
    EXPECT_EQ(server.serverName, when(use != Use::Nothing, "h,1433"));
    EXPECT_EQ(server.dbusername, when(use != Use::Nothing, "u"));
    EXPECT_EQ(address, when(use != Use::Nothing, "http://x/"));
    EXPECT_EQ(server.dbPwd, when(use == Use::Everything, "secret"));
}

// Calls chmod directly so that modes outside QFile::Permissions, such as the sticky bit in 01777,
// can be set; returns 0 on success.
int chmodPath(const QString& path, mode_t mode) {
    return ::chmod(QFile::encodeName(path).constData(), mode);
}

}  // namespace

// Whoever else may change the file, or put another in its place, decides where the update connects and
// what the shell opens: nothing of such a file is used. A file they may only read gives every value but the
// password.
TEST(DrawServerSettings, WhatIsUsedFollowsWhoElseMayReadOrChangeTheFile) {
    // Worked cases: 0640 lets the group read, so the password is withheld; 0620 lets the group
    // write, so nothing is used. Execute bits alone, as in 0611 or a 0711 folder, change nothing.
    const struct {
        mode_t file, folder;
        Use use;
    } cases[] = {
        {0600, 0700, Use::Everything},
        {0400, 0700, Use::Everything},
        {0700, 0700, Use::Everything},
        {0611, 0700, Use::Everything},
        {0200, 0700, Use::Everything},
        {0640, 0700, Use::AllButThePassword},
        {0604, 0700, Use::AllButThePassword},
        {0644, 0700, Use::AllButThePassword},
        {0444, 0700, Use::AllButThePassword},
        {0620, 0700, Use::Nothing},
        {0602, 0700, Use::Nothing},
        {0660, 0700, Use::Nothing},
        {0606, 0700, Use::Nothing},
        {0622, 0700, Use::Nothing},
        {0666, 0700, Use::Nothing},
        {0600, 0755, Use::Everything},
        {0600, 0711, Use::Everything},
        {0600, 0770, Use::Nothing},
        {0600, 0720, Use::Nothing},
        {0600, 0702, Use::Nothing},
        {0600, 0777, Use::Nothing},
        {0644, 0775, Use::Nothing},
        // The sticky bit keeps others to their own files in the folder.
        {0600, 01777, Use::Everything},
        {0600, 01770, Use::Everything},
        {0644, 01777, Use::AllButThePassword},
        {0602, 01777, Use::Nothing},
    };
    for (const auto& c : cases) {
        // Prints both modes in octal, as the table writes them, so a failure names its row.
        SCOPED_TRACE(
            QStringLiteral("file %1, folder %2").arg(c.file, 0, 8).arg(c.folder, 0, 8).toStdString());
        QTemporaryDir dir;
        const QString path = writeSettings(dir, kAllSettings, kOwnerOnly);
        // Modes are set by chmod after the file is written, so the process umask cannot alter
        // them.
        ASSERT_EQ(chmodPath(path, c.file), 0);
        ASSERT_EQ(chmodPath(dir.path(), c.folder), 0);
        // Without root a file its owner may not read gives nothing, and is not refused for that.
        if (::geteuid() != 0 && (c.file & 0400) == 0) {
            EXPECT_FALSE(DrawServerSettings::read(path).refused);
            EXPECT_EQ(DrawServerSettings::read(path).serverName, QString());
        } else {
            expectUse(path, c.use);
        }
    }
}

// A file or a folder of another user is theirs to change, whatever its mode.
TEST(DrawServerSettings, FileOrFolderOfAnotherUserIsNotUsed) {
    // Changing a file's owner needs root, so without it the test is skipped rather than failed.
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
    const struct {
        const char* name;
        mode_t file, folder;
        bool theirFile, theirFolder;
    } cases[] = {
        {"their file", 0600, 0700, true, false},
        {"their file others may read", 0644, 0755, true, false},
        {"their folder", 0600, 0755, false, true},
        {"their sticky folder", 0600, 01777, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = writeSettings(dir, kAllSettings, kOwnerOnly);
        ASSERT_EQ(chmodPath(path, c.file), 0);
        ASSERT_EQ(chmodPath(dir.path(), c.folder), 0);
        // The short-circuit calls SecondUser::own only for the path this case gives away. Every
        // case then expects nothing to be used, even a 0600 file in a 0700 folder.
        EXPECT_TRUE(!c.theirFile || SecondUser::own(path));
        EXPECT_TRUE(!c.theirFolder || SecondUser::own(dir.path()));
        expectUse(path, Use::Nothing);
    }
}

// A link is followed and read as the file it leads to, with that file's mode; the folder judged is the one
// holding the link, as that is where another file could take its name.
TEST(DrawServerSettings, LinkIsJudgedByTheFileItLeadsToAndTheFolderOfItsName) {
    // Two folders, so that the link's folder and the target's folder can be given different modes.
    QTemporaryDir dir;
    QTemporaryDir program;
    const QString target = writeSettings(dir, kAllSettings, kOwnerOnly);
    const QString link = program.filePath(QStringLiteral("tavrex.ini"));
    ASSERT_TRUE(QFile::link(target, link));
    expectUse(link, Use::Everything);
    // Only the link's folder is opened to everyone; the target is untouched, yet nothing is used.
    ASSERT_EQ(chmodPath(program.path(), 0777), 0);
    expectUse(link, Use::Nothing);
    ASSERT_EQ(chmodPath(program.path(), 0700), 0);
    // With the folder closed again, the target is made writable by others. It is judged by its own
    // mode, so again nothing is used.
    ASSERT_EQ(chmodPath(target, 0602), 0);
    expectUse(link, Use::Nothing);
}

// Only a regular file is read; a pipe is never waited on.
TEST(DrawServerSettings, PipeDeviceOrFolderIsRefusedWithoutWaiting) {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("tavrex.ini"));
    {
        // Scoped so that the pipe is gone before its name is reused. readerWaited reports whether
        // a reader blocked opening it.
        const LateWriterPipe pipe(name);
        ASSERT_TRUE(pipe.made());
        EXPECT_EQ(SettingsFile::read(name).trust(), SettingsFile::Trust::Nothing);
        EXPECT_TRUE(DrawServerSettings::read(name).refused);
        EXPECT_FALSE(pipe.readerWaited());
    }
    ASSERT_TRUE(QFile::remove(name));
    // /dev/null reached through a link is a device, and it is refused even though reading it would
    // give no values.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), name));
    EXPECT_TRUE(DrawServerSettings::read(name).refused);
    ASSERT_TRUE(QFile::remove(name));
    // A folder under the file's name is refused in the same way.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("tavrex.ini")));
    EXPECT_TRUE(DrawServerSettings::read(name).refused);
}

TEST(DrawServerSettings, MissingFileOrKeysGiveEmptyTexts) {
    QTemporaryDir dir;
    const DrawServerSettings missing = DrawServerSettings::read(dir.filePath(QStringLiteral("tavrex.ini")));
    EXPECT_TRUE(missing.serverName.isEmpty() && missing.dbname.isEmpty() && missing.dbusername.isEmpty() &&
                missing.dbPwd.isEmpty());
    // A missing file is not refused; it only gives empty values, unlike a pipe, device or folder
    // of that name.
    EXPECT_FALSE(missing.refused);
    const DrawServerSettings partial =
        DrawServerSettings::read(writeSettings(dir, "[DrawServer]\ndbPwd=a,b\n", kOwnerOnly));
    EXPECT_EQ(partial.serverName, QString());
    EXPECT_EQ(partial.dbPwd, "a,b");
}
