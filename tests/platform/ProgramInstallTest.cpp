#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include "support/QtPrinters.h"

// scripts/install-program, run as scripts/run runs it, over a stand-in build tree.
namespace {

using namespace Qt::StringLiterals;

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& contents) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(contents);
}

int qixingcaiDraws(const QString& database) {
    int count = -1;
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
        db.setDatabaseName(database);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(u"SELECT count(*) FROM lishi WHERE typeid = 229"_s) && q.next())
                count = q.value(0).toInt();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return count;
}

class ProgramInstallTest : public ::testing::Test {
protected:
    ProgramInstallTest() {
        write(build(u"program/tavrex"_s), "new program");
        write(build(u"program/help.chm"_s), "new help");
    }

    QString build(const QString& name) const { return QDir(root.path()).filePath(u"build/"_s + name); }
    QString program(const QString& name) const { return QDir(programDir).filePath(name); }
    QString desktopEntry() const {
        return QString::fromUtf8(
            contentsOf(QDir(root.path()).filePath(u"data/applications/tavrex.desktop"_s)));
    }

    // The script's exit code and what it printed.
    std::pair<int, QString> install() const {
        QProcess script;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"TAVREX_PROGRAM_DIR"_s, programDir);
        environment.insert(u"XDG_DATA_HOME"_s, QDir(root.path()).filePath(u"data"_s));
        environment.insert(u"HOME"_s, QDir(root.path()).filePath(u"home"_s));
        script.setProcessEnvironment(environment);
        script.setProcessChannelMode(QProcess::MergedChannels);
        script.start(u"bash"_s, {QStringLiteral(TAVREX_SOURCE_DIR "/scripts/install-program"),
                                 QDir(root.path()).filePath(u"build"_s)});
        if (!script.waitForFinished(60000)) return {-1, u"timed out"_s};
        return {script.exitCode(), QString::fromUtf8(script.readAll())};
    }

    QTemporaryDir root;
    QString programDir = QDir(root.path()).filePath(u"my $programs 100%/tavrex"_s);
};

}  // namespace

TEST_F(ProgramInstallTest, LaysOutAnEmptyFolder) {
    const auto [exitCode, output] = install();
    ASSERT_EQ(exitCode, 0) << output.toStdString();

    EXPECT_EQ(contentsOf(program(u"tavrex"_s)), "new program");
    EXPECT_TRUE(QFileInfo(program(u"tavrex"_s)).isExecutable());
    EXPECT_EQ(contentsOf(program(u"help.chm"_s)), "new help");
    EXPECT_EQ(contentsOf(program(u"tavrex.png"_s)),
              contentsOf(QStringLiteral(TAVREX_SOURCE_DIR "/data/tavrex.png")));
    EXPECT_EQ(qixingcaiDraws(program(u"mstdgkcj.dll"_s)), 2497);
    EXPECT_EQ(contentsOf(program(u"tavrex.ini"_s)),
              contentsOf(QStringLiteral(TAVREX_SOURCE_DIR "/data/tavrex.ini")));
    // Owner-only (mode 0600): Qt names the owner's bits twice, as owner and as the user running the test.
    EXPECT_EQ(
        QFileInfo(program(u"tavrex.ini"_s)).permissions(),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    EXPECT_EQ(QDir(programDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{u"help.chm"_s, u"mstdgkcj.dll"_s, u"tavrex"_s, u"tavrex.ini"_s, u"tavrex.png"_s}));

    // The blank, "$" and "%" of the folder's name, escaped as the desktop-entry format reads them.
    const QString entry = desktopEntry();
    const QString escaped = QString(programDir).replace(u"$"_s, u"\\\\$"_s).replace(u"%"_s, u"%%"_s);
    EXPECT_TRUE(entry.startsWith(u"[Desktop Entry]\nType=Application\nName=Tavrex\n"_s))
        << entry.toStdString();
    EXPECT_TRUE(entry.contains(u"\nExec=\""_s + escaped + u"/tavrex\"\n"_s)) << entry.toStdString();
    EXPECT_TRUE(entry.contains(u"\nPath="_s + programDir + u"\n"_s)) << entry.toStdString();
    EXPECT_TRUE(entry.contains(u"\nIcon="_s + programDir + u"/tavrex.png\n"_s)) << entry.toStdString();
}

TEST_F(ProgramInstallTest, ReplacesOnlyTheProgramAndItsHelp) {
    const QString userFiles[] = {u"mstdgkcj.dll"_s, u"tavrex.ini"_s, u"print/七星彩投注单.txt"_s,
                                 u"output/Tavrex投注单2026_3_5.txt"_s, u"notes.txt"_s};
    for (const QString& name : userFiles) write(program(name), "the user's " + name.toUtf8());
    write(program(u"tavrex"_s), "old program");
    write(program(u"help.chm"_s), "old help");

    const auto [exitCode, output] = install();
    ASSERT_EQ(exitCode, 0) << output.toStdString();
    for (const QString& name : userFiles) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(contentsOf(program(name)), "the user's " + name.toUtf8());
    }
    EXPECT_EQ(contentsOf(program(u"tavrex"_s)), "new program");
    EXPECT_EQ(contentsOf(program(u"help.chm"_s)), "new help");
    EXPECT_FALSE(QFileInfo::exists(program(u"tavrex.new"_s)));
}
