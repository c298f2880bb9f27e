#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>

#include "betting/Mounts.h"
#include "platform/StagedFile.h"
#include "support/QtPrinters.h"
#include "support/StraceChild.h"

namespace {

const char* const kChildFolder = "TAVREX_STAGED_CHILD_FOLDER";

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Every file in the folder, hidden ones too, with its bytes.
std::map<QString, QByteArray> filesIn(const QString& folder) {
    std::map<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile file(QDir(folder).filePath(name));
        files[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
    return files;
}

// Stages "new bytes" for slip.txt in the folder and tries to put it in place while a file is mounted over
// the temporary one, which makes the rename of the swap fail for real (the name is busy).
void placeOverABusyTemporary(const QString& folder) {
    const QTemporaryDir elsewhere;
    const QString blocker = QDir(elsewhere.path()).filePath(QStringLiteral("blocker"));
    writeFile(blocker, "blocker");
    StagedFile staged(QDir(folder).filePath(QStringLiteral("slip.txt")));
    ASSERT_TRUE(staged.open());
    staged.device().write("new bytes");
    ASSERT_TRUE(staged.finish());
    {
        const TestMount busy = TestMount::bind(blocker, staged.temporaryPath());
        if (!busy) GTEST_SKIP() << busy.reason();
        EXPECT_FALSE(staged.place());
    }  // unmounted before the staged file goes
}

}  // namespace

// What the test below runs in a child process under strace.
TEST(StagedFileChild, PlacesOverABusyTemporary) {
    const QString folder = qEnvironmentVariable(kChildFolder);
    if (folder.isEmpty()) GTEST_SKIP() << "a test runs this in a child process";
    placeOverABusyTemporary(folder);
}

// With hard links the old file never leaves its name: a swap that fails leaves it there and nothing else.
TEST(StagedFile, FailedSwapLeavesTheOldFileAndNothingElse) {
    const QTemporaryDir folder;
    writeFile(QDir(folder.path()).filePath(QStringLiteral("slip.txt")), "old bytes");
    placeOverABusyTemporary(folder.path());
    EXPECT_EQ(filesIn(folder.path()),
              (std::map<QString, QByteArray>{{QStringLiteral("slip.txt"), "old bytes"}}));
}

// Without hard links (every link fails, as on such a file system) the old file moves to its backup name for
// the swap. When the swap fails and the old file cannot go back either, it stays under its backup name:
// the only copy of the user's file is never removed.
TEST(StagedFile, OldFileThatCannotGoBackStaysUnderItsBackupName) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting needs root";
    const QTemporaryDir folder;
    writeFile(QDir(folder.path()).filePath(QStringLiteral("slip.txt")), "old bytes");
    QProcessEnvironment work;
    work.insert(QString::fromLatin1(kChildFolder), folder.path());
    // The first rename of each kind moves the old file aside; every later one fails.
    const ChildOutcome child =
        runTestUnderStrace(QStringLiteral("StagedFileChild.*"),
                           {QStringLiteral("link,linkat:error=EPERM"),
                            QStringLiteral("rename,renameat,renameat2:error=EIO:when=2+")},
                           work);
    ASSERT_TRUE(child.passed) << child.output.toStdString();
    const std::map<QString, QByteArray> left = filesIn(folder.path());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(left.begin()->first.startsWith(QStringLiteral(".slip.txt.")))
        << left.begin()->first.toStdString();
    EXPECT_EQ(left.begin()->second, "old bytes");
}
