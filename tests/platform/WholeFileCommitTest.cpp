#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include "platform/WholeFileCommit.h"
#include "support/FileSizeLimit.h"
#include "support/QtPrinters.h"

namespace {

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class WholeFileCommitTest : public ::testing::Test {
protected:
    WholeFileCommitTest() {
        QFile old(target);
        EXPECT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old text");
    }

    // Writes bytes through a QSaveFile over the target in pieces, as the slip writers do: a piece that
    // write() refuses cancels, otherwise the whole file is committed.
    bool replaceWith(const QByteArray& bytes) const {
        QSaveFile file(target);
        if (!file.open(QIODevice::WriteOnly)) return false;
        for (qsizetype at = 0; at < bytes.size(); at += 4096) {
            const QByteArray piece = bytes.mid(at, 4096);
            if (file.write(piece) != piece.size()) {
                file.cancelWriting();
                return false;
            }
        }
        return commitWholeFile(file);
    }
    QStringList filesInFolder() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir;
    QString target = QDir(dir.path()).filePath(QStringLiteral("slip.txt"));
};

}  // namespace

TEST_F(WholeFileCommitTest, EveryByteWrittenReplacesTheTarget) {
    const QByteArray text(100000, 'x');
    EXPECT_TRUE(replaceWith(text));
    EXPECT_TRUE(contentOf(target) == text);
    EXPECT_EQ(filesInFolder(), QStringList{"slip.txt"});
}

// A full disk where every write() was accepted and only writing out the last buffered bytes fails (QFile
// buffers 16 KiB), or where a write already fails: the target keeps its old text and no temporary file is
// left.
TEST_F(WholeFileCommitTest, BytesThatDidNotReachTheDiskLeaveTheTargetAsItWas) {
    const struct {
        const char* name;
        qsizetype size;
        qint64 limit;
    } cases[] = {
        {"buffered text, last byte missing", 1000, 999},
        {"buffered text, nothing fits", 1000, 0},
        {"long text, last buffered byte missing", 200000, 199999},
        {"long text, stops partway", 200000, 70000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool committed = true;
        {
            const FileSizeLimit fullDisk(c.limit);
            committed = replaceWith(QByteArray(c.size, 'y'));
        }
        EXPECT_FALSE(committed);
        EXPECT_EQ(contentOf(target), QByteArray("old text"));
        EXPECT_EQ(filesInFolder(), QStringList{"slip.txt"});
    }
}

TEST_F(WholeFileCommitTest, NewFileIsCreatedOnlyWhenWhole) {
    ASSERT_TRUE(QFile::remove(target));
    {
        const FileSizeLimit fullDisk(10);
        EXPECT_FALSE(replaceWith("more than ten bytes"));
    }
    EXPECT_TRUE(filesInFolder().isEmpty());
    EXPECT_TRUE(replaceWith("whole"));
    EXPECT_EQ(contentOf(target), QByteArray("whole"));
}
