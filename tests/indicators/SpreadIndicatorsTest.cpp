/*
 * Checks FunV1 to FunV5 and FunAdd12 against hand-worked values. FunV2 is the one that yields
 * text: the last digit of the digit sum, with a non-digit counting as 0. For example, 12x4567 sums
 * to 25 and gives "5", and 0909090 sums to 27 and gives "7". The empty string gives N(0) from
 * FunV1 and E from the other five.
 */
#include <array>

#include "IndicatorTesting.h"

namespace {

struct SpreadCase {
    std::u16string str;
    // FunV1, FunV2, FunV3, FunV4, FunV5, FunAdd12.
    std::array<IndicatorValue, 6> expected;
};

}  // namespace

TEST(SpreadIndicators, WorkedValues) {
    const SpreadCase cases[] = {
        {u"0123456", {N(0), T(u"1"), N(6), N(6), N(6), N(-2)}},
        {u"9903318", {N(2), T(u"3"), N(21), N(4), N(9), N(1)}},
        {u"0000000", {N(1), T(u"0"), N(0), N(0), N(1), N(-7)}},
        {u"9999999", {N(1), T(u"3"), N(0), N(0), N(1), N(-7)}},
        {u"0909090", {N(2), T(u"7"), N(54), N(6), N(2), N(-6)}},
        {u"0012349", {N(1), T(u"9"), N(9), N(5), N(10), N(2)}},
        {u"1122333", {N(3), T(u"5"), N(2), N(2), N(3), N(-5)}},
        {u"5", {N(0), T(u"5"), N(0), N(0), N(0), N(-2)}},
        {u"x", {N(0), T(u"0"), N(0), N(0), N(0), N(-2)}},
        // A character without a digit value: no pair for FunV3 and FunV5, a break point, 0 for FunAdd12.
        {u"12x4567", {N(0), T(u"5"), N(4), N(6), N(6), N(-1)}},
        {u"x123456", {N(0), T(u"1"), N(5), N(6), N(5), N(-2)}},
        {u"xx", {N(0), T(u"0"), N(0), N(1), N(0), N(-2)}},
        {u"0x0", {N(1), T(u"0"), N(0), N(2), N(1), N(-3)}},
        {u"", {N(0), E, E, E, E, E}},
    };
    for (const SpreadCase& c : cases) {
        TRACE_CASE(c.str);
        EXPECT_EQ(FunV1(c.str), c.expected[0]);
        EXPECT_EQ(FunV2(c.str), c.expected[1]);
        EXPECT_EQ(FunV3(c.str), c.expected[2]);
        EXPECT_EQ(FunV4(c.str), c.expected[3]);
        EXPECT_EQ(FunV5(c.str), c.expected[4]);
        EXPECT_EQ(FunAdd12(c.str), c.expected[5]);
    }
}

// FunV2's text reads back as a number through numberOrZero. 9999999 sums to 63 and 0000000 to 0,
// so the reads are 3 and 0, the same last digit the real-draw test compares with FunAdd3 modulo
// 10.
TEST(SpreadIndicators, LastDigitOfTheSumReadsAsItsNumber) {
    EXPECT_EQ(FunV2(u"9999999").numberOrZero(), 3);
    EXPECT_EQ(FunV2(u"0000000").numberOrZero(), 0);
}
