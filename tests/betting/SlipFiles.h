#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>

#include "SlipTestSupport.h"
#include "platform/FileReplacement.h"

// What the slip tests read and write on disk: files' bytes, folders' names and the slips as they are laid
// out.
inline QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

inline QString underFolder(const QString& folder, const QString& name) {
    return QDir(folder).filePath(name);
}

// Every name in the folder, hidden ones too.
inline QStringList everyName(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// The slip file as the test lays it out, dated kMoment in the system's format.
inline QByteArray expectedSlip(const QString& issue, const QStringList& betLines, int count) {
    return (QStringLiteral("          Tavrex投注单\r\n \r\n投注期号:") + issue +
            QStringLiteral("\r\n投注日期:") + slipDateTimeText(kMoment) +
            QStringLiteral("\r\n投注数量:%1\r\n \r\n投注开始\r\n \r\n").arg(count) +
            betLines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n \r\n投注结束\r\n"))
        .toUtf8();
}

// kNineBets saved in a database without draws.
inline QByteArray nineBetSlip() {
    return expectedSlip(QString(), {kNineBets.mid(0, 8).join(QStringLiteral(" : ")), kNineBets[8]}, 9);
}

inline void PrintTo(FileReplacement::Recovery recovery, std::ostream* out) {
    const char* names[] = {"Clean", "Waiting", "Busy", "Blocked"};
    *out << names[static_cast<int>(recovery)];
}
