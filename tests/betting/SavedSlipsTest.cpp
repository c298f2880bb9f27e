/*
 * Checks the stored-slip store against a scratch program folder. Rows added under a name are
 * listed, and the newest row of a name is looked up. A missing database gives empty answers and
 * refuses every add. Stored number text is split back into bets, either as plain text or as a
 * loaded slip that also reports whether its bets are digit codes.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "betting/SavedSlips.h"
#include "support/QtPrinters.h"
#include "support/TempProgramFolder.h"

namespace {
// Copies the vector that betsOf returns into a QStringList so EXPECT_EQ can compare it and print
// it.
QStringList listOf(const std::vector<QString>& bets) {
    return QStringList(bets.begin(), bets.end());
}
}  // namespace

TEST(SavedSlips, ListsNewestFirstAndLoadsTheNewestOfOneName) {
    TempProgramFolder program;
    const SavedSlips slips(program.databasePath());
    ASSERT_TRUE(slips.add(QStringLiteral("a-2026-3-5"), QStringLiteral("1111111,")));
    ASSERT_TRUE(slips.add(QStringLiteral("b-2026-3-5"), QStringLiteral("2222222,")));
    // The third add reuses the first name, so that name has two rows and the lookups below must
    // choose between them.
    ASSERT_TRUE(slips.add(QStringLiteral("a-2026-3-5"), QStringLiteral("3333333,")));
    EXPECT_EQ(slips.names(), (QStringList{"a-2026-3-5", "b-2026-3-5", "a-2026-3-5"}));
    // Of the two rows under the first name, the number of the later row is returned.
    EXPECT_EQ(slips.findNumber(QStringLiteral("a-2026-3-5")), QStringLiteral("3333333,"));
    // A name holding quotes matches no row: it is looked up as a value, so its quotes never change
    // the query.
    EXPECT_EQ(slips.findNumber(QStringLiteral("a' OR '1'='1")), std::nullopt);
}

TEST(SavedSlips, MissingDatabaseIsEmptyAndTakesNoRow) {
    TempProgramFolder program(TempProgramFolder::Database::Missing);
    const SavedSlips slips(program.databasePath());
    EXPECT_FALSE(slips.add(QStringLiteral("a-2026-3-5"), QStringLiteral("1111111,")));
    EXPECT_TRUE(slips.names().isEmpty());
    EXPECT_EQ(slips.findNumber(QStringLiteral("a-2026-3-5")), std::nullopt);
}

TEST(SavedSlips, ReadsTheBetsOfAStoredNumber) {
    const std::pair<QString, QStringList> cases[] = {
        {"0123456,7654321,", {"0123456", "7654321"}},
        {"0123456,", {"0123456"}},
        {"", {}},
        {"0123456", {}},                               // no "," at all: no bet
        {"0123456,7654321", {"0123456"}},              // the piece after the last "," is dropped
        {"12,345,", {"12", "345"}},                    // not written by this system: cut at every ","
        {"1,34567,7654321,", {"1,34567", "7654321"}},  // a bet holding "," stays whole
        {",,,,,,,,", {",,,,,,,"}},
    };
    // Each stored text is split and compared with its expected bets, and the stored text is
    // printed on a mismatch.
    for (const auto& [number, bets] : cases)
        EXPECT_EQ(listOf(SavedSlips::betsOf(number)), bets) << number.toStdString();
}

// The slip is read from the stored bytes: seven-digit bets become digit codes, any other text stays text.
TEST(SavedSlips, LoadsTheNewestSlipOfANameAsItsBets) {
    TempProgramFolder program;
    const SavedSlips slips(program.databasePath());
    struct Case {
        const char* number;
        std::vector<const char*> bets;
        bool digitCodes;
    };
    const Case cases[] = {
        {"0123456,7654321,", {"0123456", "7654321"}, true},
        {"一二三四五六七,0123456,", {"一二三四五六七", "0123456"}, false},
        {"1,34567,7654321,", {"1,34567", "7654321"}, false},
        {"0123456,765432", {"0123456"}, false},
    };
    // Every case adds a new row under one and the same name, so loadSlip must return the row just
    // added and not an earlier case's row.
    for (const Case& c : cases) {
        ASSERT_TRUE(slips.add(QStringLiteral("slip-2026-3-5"), QString::fromUtf8(c.number)));
        const std::optional<LoadedSlip> slip = slips.loadSlip(QStringLiteral("slip-2026-3-5"));
        ASSERT_TRUE(slip);
        QStringList loaded;
        QStringList expected;
        for (std::size_t i = 0; i < slip->size(); ++i) loaded << slip->betText(i);
        for (const char* bet : c.bets) expected << QString::fromUtf8(bet);
        EXPECT_EQ(loaded, expected) << c.number;
        EXPECT_EQ(slip->isDigitCodes(), c.digitCodes) << c.number;
    }
    // A row whose Number is NULL still loads, as a slip with no bets; only a name with no row at
    // all gives nullopt.
    program.exec(QStringLiteral("INSERT INTO tbsave (tbdate, Number) VALUES ('empty-2026-3-5', NULL)"));
    const std::optional<LoadedSlip> empty = slips.loadSlip(QStringLiteral("empty-2026-3-5"));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
    EXPECT_FALSE(slips.loadSlip(QStringLiteral("none-2026-3-5")));
}
