/*
 * Checks the digit sums FunAdd3, FunNum15, FunNum16, FunNum13 and FunNum14 and the rounded average
 * FunAdd9 on worked texts.
 */
#include <array>

#include "IndicatorTesting.h"

namespace {

struct SumCase {
    std::u16string str;
    // FunAdd3, FunNum15, FunNum16, FunNum13, FunNum14, FunAdd9.
    std::array<IndicatorValue, 6> expected;
};

}  // namespace

TEST(DigitSums, WorkedValues) {
    const SumCase cases[] = {
        {u"0123456", {N(21), N(9), N(12), N(10), N(11), N(3)}},
        {u"9903318", {N(33), N(25), N(8), N(7), N(26), N(5)}},
        {u"0000000", {N(0), N(0), N(0), N(0), N(0), N(0)}},
        {u"9999999", {N(63), N(63), N(0), N(0), N(63), N(9)}},
        {u"8888888", {N(56), N(0), N(56), N(0), N(56), N(8)}},
        {u"4444444", {N(28), N(0), N(28), N(28), N(0), N(4)}},
        {u"5", {N(5), N(5), N(0), N(0), N(5), N(5)}},
        {u"12x4567", {N(25), N(13), N(12), N(7), N(18), N(4)}},
        {u"", {E, E, E, E, E, E}},
    };
    for (const SumCase& c : cases) {
        TRACE_CASE(c.str);
        EXPECT_EQ(FunAdd3(c.str), c.expected[0]);
        EXPECT_EQ(FunNum15(c.str), c.expected[1]);
        EXPECT_EQ(FunNum16(c.str), c.expected[2]);
        EXPECT_EQ(FunNum13(c.str), c.expected[3]);
        EXPECT_EQ(FunNum14(c.str), c.expected[4]);
        EXPECT_EQ(FunAdd9(c.str), c.expected[5]);
    }
}

// "05" averages 2.5 and rounds to 2, while "07" averages 3.5 and rounds to 4: a half goes to the
// even neighbour.
TEST(DigitSums, AverageRoundsHalvesToEven) {
    const std::pair<std::u16string, int> cases[] = {
        {u"01", 0},       {u"03", 2},   {u"05", 2},      {u"07", 4},
        {u"09", 4},       {u"1x", 0},   {u"0000009", 1},  // 9 / 7 = 1.29
        {u"0000049", 2},                                  // 13 / 7 = 1.86
        {u"99999999", 9}, {u"0099", 4}, {u"0999", 7},     // 4.5 and 6.75
    };
    for (const auto& [str, expected] : cases) {
        TRACE_CASE(str);
        EXPECT_EQ(FunAdd9(str), N(expected));
    }
}
