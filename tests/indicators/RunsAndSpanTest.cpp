/*
 * Checks seven one-argument indicators, FunNum17 to FunNum22 and FunNumdx, against hand-worked
 * values for single strings. Rows cover constant, alternating and paired digits, a single
 * character, eight digits, characters with no digit value at the start or inside, and the empty
 * string. For the empty string FunNumdx gives N(0) and the other six give E.
 */
#include <array>

#include "IndicatorTesting.h"

namespace {

struct RunCase {
    std::u16string str;
    // FunNum17, FunNum18, FunNum19, FunNum20, FunNum21, FunNum22, FunNumdx.
    std::array<IndicatorValue, 7> expected;
};

}  // namespace

TEST(RunsAndSpan, WorkedValues) {
    // The eight-digit 99999999 row expects 8 where 9999999 expects 7, so none of these indicators
    // is tied to a length of seven.
    const RunCase cases[] = {
        {u"0123456", {N(2), N(5), N(1), N(1), N(2), N(1), N(6)}},
        {u"9903318", {N(2), N(4), N(3), N(1), N(2), N(2), N(9)}},
        {u"0000000", {N(0), N(7), N(0), N(7), N(0), N(7), N(0)}},
        {u"9999999", {N(7), N(0), N(7), N(0), N(0), N(7), N(0)}},
        {u"2357235", {N(2), N(2), N(3), N(1), N(7), N(1), N(5)}},
        {u"1212121", {N(0), N(7), N(1), N(1), N(1), N(1), N(1)}},
        {u"5000005", {N(1), N(5), N(1), N(5), N(1), N(5), N(5)}},
        {u"1122334", {N(0), N(7), N(2), N(2), N(4), N(2), N(3)}},
        {u"0909090", {N(1), N(1), N(1), N(1), N(0), N(1), N(9)}},
        {u"4", {N(0), N(1), N(0), N(1), N(0), N(1), N(0)}},
        {u"5555555", {N(7), N(0), N(7), N(0), N(7), N(7), N(0)}},
        {u"2468024", {N(2), N(3), N(0), N(7), N(1), N(1), N(8)}},
        {u"99999999", {N(8), N(0), N(8), N(0), N(0), N(8), N(0)}},
        // A character without a digit value: 0 in the class runs, a break in the repeat, no span.
        {u"12x4567", {N(3), N(4), N(1), N(3), N(1), N(1), E}},
        {u"11xx111", {N(0), N(7), N(3), N(2), N(0), N(3), E}},
        {u" 123456", {N(2), N(5), N(1), N(1), N(2), N(1), E}},
        {u"xyz", {N(0), N(3), N(0), N(3), N(0), N(0), E}},
        {u"", {E, E, E, E, E, E, N(0)}},
    };
    for (const RunCase& c : cases) {
        // Labels each failure with the input string.
        TRACE_CASE(c.str);
        EXPECT_EQ(FunNum17(c.str), c.expected[0]);
        EXPECT_EQ(FunNum18(c.str), c.expected[1]);
        EXPECT_EQ(FunNum19(c.str), c.expected[2]);
        EXPECT_EQ(FunNum20(c.str), c.expected[3]);
        EXPECT_EQ(FunNum21(c.str), c.expected[4]);
        EXPECT_EQ(FunNum22(c.str), c.expected[5]);
        EXPECT_EQ(FunNumdx(c.str), c.expected[6]);
    }
}
