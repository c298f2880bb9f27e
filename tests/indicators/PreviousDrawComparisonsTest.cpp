/*
 * Checks the five two-argument indicators FunNum1 to FunNum5 against hand-worked values, each row
 * pairing a draw with the one before it. Rows cover equal, disjoint, shorter, longer and empty
 * second strings, and a non-digit character on either side. An empty first string gives E from all
 * five, whatever the second is.
 */
#include <array>

#include "IndicatorTesting.h"

namespace {

// The two strings go to every indicator in this order. The 0000000 and 9999999 rows, tried in both
// orders, happen to expect the same five values.
struct ComparisonCase {
    std::u16string str, str2;
    // FunNum1, FunNum2, FunNum3, FunNum4, FunNum5.
    std::array<IndicatorValue, 5> expected;
};

}  // namespace

TEST(PreviousDrawComparisons, WorkedValues) {
    const ComparisonCase cases[] = {
        {u"0123456", u"5556789", {N(5), N(4), N(3), N(1), N(3)}},
        {u"9903318", u"2758190", {N(2), N(0), N(3), N(6), N(7)}},
        {u"0123456", u"", {N(0), N(7), N(0), N(0), N(0)}},
        {u"0123456", u"0000000", {N(6), N(5), N(0), N(1), N(1)}},
        {u"0123456", u"0123456", {N(0), N(0), N(6), N(6), N(7)}},
        {u"1111111", u"2222222", {N(7), N(0), N(7), N(0), N(7)}},
        {u"9999999", u"0000000", {N(7), N(7), N(0), N(0), N(0)}},
        {u"1111111", u"12", {N(0), N(0), N(7), N(0), N(7)}},  // 2 - 7 raised to 0
        {u"12x4567", u"0000000", {N(6), N(5), N(0), N(1), N(1)}},
        {u"0123456", u"01234567", {N(1), N(0), N(7), N(6), N(7)}},
        {u"1234567", u"x", {N(1), N(6), N(0), N(1), N(1)}},  // the x of the draw counts as 0
        {u"0000000", u"9999999", {N(7), N(7), N(0), N(0), N(0)}},
        {u"", u"0123456", {E, E, E, E, E}},
        {u"", u"", {E, E, E, E, E}},
    };
    // Every indicator runs on every row, and the trace names both strings, so a failure shows
    // which pair broke.
    for (const ComparisonCase& c : cases) {
        SCOPED_TRACE(toUtf8(c.str) + " against " + toUtf8(c.str2));
        EXPECT_EQ(FunNum1(c.str, c.str2), c.expected[0]);
        EXPECT_EQ(FunNum2(c.str, c.str2), c.expected[1]);
        EXPECT_EQ(FunNum3(c.str, c.str2), c.expected[2]);
        EXPECT_EQ(FunNum4(c.str, c.str2), c.expected[3]);
        EXPECT_EQ(FunNum5(c.str, c.str2), c.expected[4]);
    }
}
