#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>

#include "StagedFileTestSupport.h"
#include "support/QtPrinters.h"
#include "support/StraceChild.h"

namespace {

// Every file in the folder, hidden ones too, with its bytes.
std::map<QString, QByteArray> filesIn(const QString& folder) {
    std::map<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile file(QDir(folder).filePath(name));
        files[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
    return files;
}

}  // namespace

// With hard links the old file never leaves its name: a swap that fails leaves it there and nothing else.
TEST(StagedFile, FailedSwapLeavesTheOldFileAndNothingElse) {
    const QTemporaryDir folder;
    ASSERT_TRUE(writeFile(QDir(folder.path()).filePath(QStringLiteral("slip.txt")), "old bytes"));
    const BusySwap swap = placeOverABusyTemporary(folder.path());
    if (!swap.unmountable.empty()) GTEST_SKIP() << swap.unmountable;
    EXPECT_EQ(swap.fault, "");
    EXPECT_EQ(filesIn(folder.path()),
              (std::map<QString, QByteArray>{{QStringLiteral("slip.txt"), "old bytes"}}));
}

// Without hard links (every link fails, as on such a file system) the old file moves to its backup name for
// the swap. When the swap fails and the old file cannot go back either, it stays under its backup name:
// the only copy of the user's file is never removed.
TEST(StagedFile, OldFileThatCannotGoBackStaysUnderItsBackupName) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting needs root";
    const QTemporaryDir folder;
    ASSERT_TRUE(writeFile(QDir(folder.path()).filePath(QStringLiteral("slip.txt")), "old bytes"));
    // The first rename of each kind moves the old file aside; every later one fails.
    const ChildOutcome child =
        runUnderStrace(QStringLiteral(TAVREX_STAGED_FILE_CHILD), {folder.path()},
                       {QStringLiteral("link,linkat:error=EPERM"),
                        QStringLiteral("rename,renameat,renameat2:error=EIO:when=2+")});
    ASSERT_TRUE(child.succeeded) << child.output.toStdString();
    const std::map<QString, QByteArray> left = filesIn(folder.path());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(left.begin()->first.startsWith(QStringLiteral(".slip.txt.")))
        << left.begin()->first.toStdString();
    EXPECT_EQ(left.begin()->second, "old bytes");
}
