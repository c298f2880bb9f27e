/*
 * Table test of FunDan: it is expected to give N(1) when the bet holds each banker character,
 * compared exactly and in any order, and N(0) otherwise. An empty banker or an empty bet gives 0.
 * A banker of more than seven characters gives 0 even when each one is in the bet. A repeated
 * banker character such as "55" needs only one 5.
 */
#include "IndicatorTesting.h"

TEST(BankerDigits, BetMustHoldEveryBankerCharacter) {
    struct Case {
        std::u16string bet, banker;
        int expected;
    };
    const Case cases[] = {
        {u"0123456", u"05", 1},      {u"0123456", u"07", 0},
        {u"5555555", u"5", 1},       {u"0123456", u"55", 1},
        {u"0123456", u"50", 1},                                     // order plays no part
        {u"1234567", u"1234567", 1}, {u"0123456", u"01234566", 0},  // more than seven characters
        {u"0123456", u"", 0},        {u"", u"1", 0},
        {u"", u"1234567", 0},        {u"0123456", u"0 ", 0},
        {u"0123456", u"a", 0},       {u"12a4567", u"a", 1},  // characters match exactly, digits or not
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.bet) + " with banker " + toUtf8(c.banker));
        EXPECT_EQ(FunDan(c.bet, c.banker), N(c.expected));
    }
}
