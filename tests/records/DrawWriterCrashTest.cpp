#include <gtest/gtest.h>

#include <QFile>
#include <cstdlib>

#include "records/DrawDatabase.h"
#include "support/TempProgramFolder.h"

// The online update stores many rows through one writer; a crash half-way must keep every row stored.
TEST(DrawWriterCrash, EveryRowStoredBeforeACrashSurvives) {
    GTEST_FLAG_SET(death_test_style, "fast");  // the child must write into this test's folder
    TempProgramFolder folder;
    folder.addDraw(229, 2004001, "0000000");
    const QString path = folder.databasePath();
    EXPECT_EXIT(
        {
            DrawDatabase::Writer writer = DrawDatabase(path).openWriter();
            for (int i = 0; i < 300; ++i)
                if (!writer.SaveDraw(229, 2005001 + i,
                                     DrawColumns{.haoma = QStringLiteral("1234567"), .id = 1}))
                    std::_Exit(3);
            std::abort();  // with the writer still open
        },
        ::testing::KilledBySignal(SIGABRT), "");
    EXPECT_TRUE(QFile::exists(path + QStringLiteral("-wal")));
    EXPECT_EQ(DrawDatabase(path).ListDraws(229).size(), 301u);
    EXPECT_EQ(folder.count("SELECT count(*) FROM lishi WHERE k_no = 2005300 AND k_haoma = '1234567'"), 1);
}

TEST(DrawWriterCrash, ClosedWriterLeavesTheFileInItsOrdinaryJournal) {
    TempProgramFolder folder;
    {
        DrawDatabase::Writer writer = DrawDatabase(folder.databasePath()).openWriter();
        ASSERT_TRUE(writer.SaveDraw(229, 2005001, DrawColumns{.haoma = QStringLiteral("1234567"), .id = 1}));
    }
    EXPECT_FALSE(QFile::exists(folder.databasePath() + QStringLiteral("-wal")));
    EXPECT_EQ(folder.count("SELECT count(*) FROM pragma_journal_mode WHERE journal_mode = 'delete'"), 1);
}
