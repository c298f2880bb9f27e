/*
 * Checks the built help file's header, then checks that the help sources agree with each other.
 * Every page listed in the [FILES] section of help.hhp must exist, and every page link in the
 * .html and .hhc sources must point to a listed page.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QtEndian>

namespace {

QString helpSource(const QString& name) {
    // TAVREX_SOURCE_DIR is joined to the literal at compile time, so the path is rooted in the
    // source tree.
    return QStringLiteral(TAVREX_SOURCE_DIR "/data/help/") + name;
}

QString readUtf8(const QString& path) {
    QFile file(path);
    // An unreadable file gives empty text, so a missing project file ends at the assertion that
    // the list is not empty.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

}  // namespace

TEST(HelpFile, IsACompiledHelpFileInSimplifiedChinese) {
    QFile file(QStringLiteral(TAVREX_BUILT_HELP));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << TAVREX_BUILT_HELP;
    const QByteArray header = file.read(0x38);
    ASSERT_EQ(header.size(), 0x38);
    EXPECT_EQ(header.left(4), QByteArray("ITSF"));
    EXPECT_EQ(qFromLittleEndian<quint32>(header.constData() + 4), 3u);         // version
    EXPECT_EQ(qFromLittleEndian<quint32>(header.constData() + 0x14), 0x804u);  // language
    EXPECT_GT(file.size(), 4096);
}

TEST(HelpFile, EveryLinkedPageIsPartOfTheProject) {
    const QString project = readUtf8(helpSource(QStringLiteral("help.hhp")));
    // Takes everything from [FILES] to the end; the mid(1) below drops the [FILES] line itself,
    // and any later section's lines would also be taken as pages.
    const QString files = project.mid(project.indexOf(QStringLiteral("[FILES]")));
    QSet<QString> listed;
    for (const QString& line : files.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(1)) {
        listed.insert(line.trimmed());
    }
    ASSERT_FALSE(listed.isEmpty());
    for (const QString& page : listed) EXPECT_TRUE(QFile::exists(helpSource(page))) << page.toStdString();

    // Only lowercase alphanumeric .html names in href or value attributes count as links.
    const QRegularExpression link(QStringLiteral(R"re((?:href|value)="([a-z0-9]+\.html)")re"));
    const QStringList sources = QDir(helpSource(QString())).entryList({"*.html", "*.hhc"}, QDir::Files);
    for (const QString& source : sources) {
        const QString text = readUtf8(helpSource(source));
        for (auto it = link.globalMatch(text); it.hasNext();) {
            const QString target = it.next().captured(1);
            EXPECT_TRUE(listed.contains(target))
                << source.toStdString() << " links to " << target.toStdString();
        }
    }
}
