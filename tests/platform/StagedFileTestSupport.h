#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <string>

#include "betting/Mounts.h"
#include "platform/StagedFile.h"

// What the staged file's tests and the swap they run in a child program share.

inline bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

struct BusySwap {
    std::string unmountable;  // why no file could be mounted over the temporary here; no swap was tried
    std::string fault;        // what went otherwise than planned; empty when the swap failed as it must
};

// Stages "new bytes" for slip.txt in the folder and tries to put it in place while a file is mounted over
// the temporary one, which makes the rename of the swap fail for real (the name is busy). The mount goes
// before the staged file does.
inline BusySwap placeOverABusyTemporary(const QString& folder) {
    const QTemporaryDir elsewhere;
    const QString blocker = QDir(elsewhere.path()).filePath(QStringLiteral("blocker"));
    if (!writeFile(blocker, "blocker")) return {{}, "the blocker was not written"};
    StagedFile staged(QDir(folder).filePath(QStringLiteral("slip.txt")));
    if (!staged.open()) return {{}, "the staged file did not open"};
    staged.device().write("new bytes");
    if (!staged.finish()) return {{}, "the staged file did not reach the disk"};
    const TestMount busy = TestMount::bind(blocker, staged.temporaryPath());
    if (!busy) return {busy.reason(), {}};
    if (staged.place()) return {{}, "the staged file was placed although its temporary was busy"};
    return {};
}
