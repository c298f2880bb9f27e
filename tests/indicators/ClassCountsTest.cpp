/*
 * Checks the nine digit-class counters, the digit reader FunFour, the prime test zhishu and
 * IndicatorValue's numberOrZero against worked tables. Each row of CountEachClass gives one text
 * with its nine counts in kCounts order. Each row also checks that complementary classes add up to
 * the text's length.
 */
#include <array>

#include "IndicatorTesting.h"

namespace {

using Count = IndicatorValue (*)(Str);
// FunAdd1a, FunAdd1b, FunNum11, FunNum12, FunAdd8, FunNum7, FunNum8, FunNum9, FunNum10.
constexpr std::array<Count, 9> kCounts{FunAdd1a, FunAdd1b, FunNum11, FunNum12, FunAdd8,
                                       FunNum7,  FunNum8,  FunNum9,  FunNum10};

struct CountCase {
    std::u16string str;
    std::array<int, 9> expected;
};

}  // namespace

TEST(ClassCounts, CountEachClass) {
    const CountCase cases[] = {
        {u"0123456", {3, 4, 5, 2, 3, 1, 2, 1, 3}},
        {u"9903318", {5, 2, 4, 3, 2, 2, 3, 1, 1}},
        {u"4444444", {0, 7, 7, 0, 0, 0, 0, 0, 7}},
        {u"5555555", {7, 0, 0, 7, 7, 7, 0, 0, 0}},
        {u"1111111", {7, 0, 7, 0, 0, 0, 7, 0, 0}},
        {u"0000000", {0, 7, 7, 0, 0, 0, 0, 0, 7}},
        // A character without a digit value counts as 0: even, small, small even, not prime.
        {u"12x4567", {3, 4, 4, 3, 3, 2, 1, 1, 3}},
        {u"12 4567", {3, 4, 4, 3, 3, 2, 1, 1, 3}},
        {u"12３4567", {3, 4, 4, 3, 3, 2, 1, 1, 3}},  // a full-width digit has no digit value
        // Every character counts, whatever the length.
        {u"12345678", {4, 4, 4, 4, 4, 2, 2, 2, 2}},
        {u"7", {1, 0, 0, 1, 1, 1, 0, 0, 0}},
    };
    for (const CountCase& c : cases) {
        TRACE_CASE(c.str);
        for (std::size_t m = 0; m < kCounts.size(); ++m) {
            EXPECT_EQ(kCounts[m](c.str), N(c.expected[m])) << "member " << m;
        }
        // A character without a digit value reads as 0, which is even and small, so every
        // character falls in exactly one class of each pair: for "0123456", odd 3 + even 4 = 7 and
        // small 5 + big 2 = 7.
        const int length = static_cast<int>(c.str.size());
        EXPECT_EQ(FunAdd1a(c.str).asNumber() + FunAdd1b(c.str).asNumber(), length);
        EXPECT_EQ(FunNum11(c.str).asNumber() + FunNum12(c.str).asNumber(), length);
        // The four combined classes, big odd, small odd, big even and small even, split the text
        // too: 1 + 2 + 1 + 3 = 7 for "0123456".
        EXPECT_EQ(FunNum7(c.str).asNumber() + FunNum8(c.str).asNumber() + FunNum9(c.str).asNumber() +
                      FunNum10(c.str).asNumber(),
                  length);
    }
}

TEST(ClassCounts, EmptyTextGivesEmpty) {
    // An empty text is empty to every counter, not a count of 0.
    for (const Count count : kCounts) EXPECT_EQ(count(u""), E);
    EXPECT_EQ(FunFour(u""), E);
}

TEST(FunFour, ReadsADigitAndNothingElse) {
    for (int d = 0; d <= 9; ++d) EXPECT_EQ(FunFour(std::u16string(1, char16_t(u'0' + d))), N(d));
    for (const Str s : {Str(u"x"), Str(u" "), Str(u"-"), Str(u"."), Str(u","), Str(u"３"), Str(u"七")}) {
        TRACE_CASE(s);
        EXPECT_EQ(FunFour(s), E);
    }
    // A longer text reads as the whole number it spells, and only then.
    EXPECT_EQ(FunFour(u"12"), N(12));
    // A leading sign is taken; a trailing blank or a decimal point is not.
    EXPECT_EQ(FunFour(u"-5"), N(-5));
    EXPECT_EQ(FunFour(u"1 "), E);
    EXPECT_EQ(FunFour(u"1.5"), E);
}

TEST(Zhishu, OneForNotPrimeAndEmptyForPrime) {
    const IndicatorValue expected[] = {N(1), N(1), E, E, N(1), E, N(1), E, N(1), N(1)};
    // Indexed by digit: only 2, 3, 5 and 7 give empty.
    for (int v = 0; v <= 9; ++v) EXPECT_EQ(zhishu(N(v)), expected[v]) << v;
    EXPECT_EQ(zhishu(E), N(1));  // a character without a digit value
    EXPECT_EQ(zhishu(N(97)), E);
    // 91 is 7 times 13 and 49 is 7 squared, so both read as not prime.
    EXPECT_EQ(zhishu(N(91)), N(1));
    EXPECT_EQ(zhishu(N(49)), N(1));
}

TEST(IndicatorValue, NumberOrZero) {
    EXPECT_EQ(E.numberOrZero(), 0);
    EXPECT_EQ(N(-3).numberOrZero(), -3);
    EXPECT_EQ(T(u"7").numberOrZero(), 7);
    // Leading zeros are dropped; empty, non-numeric and out-of-int texts give 0.
    EXPECT_EQ(T(u"0101010").numberOrZero(), 101010);
    EXPECT_EQ(T(u"").numberOrZero(), 0);
    EXPECT_EQ(T(u"x").numberOrZero(), 0);
    EXPECT_EQ(T(u"99999999999").numberOrZero(), 0);
    EXPECT_EQ(T(u"2147483647").numberOrZero(), 2147483647);
    // Written as a difference because 2147483648 alone does not fit in int.
    EXPECT_EQ(T(u"-2147483648").numberOrZero(), -2147483647 - 1);
    EXPECT_EQ(T(u"2147483648").numberOrZero(), 0);
    // The kind of a value takes part in equality, so empty, number 0, empty text and text "0" all
    // differ.
    EXPECT_NE(E, N(0));
    EXPECT_NE(E, T(u""));
    EXPECT_NE(N(0), T(u"0"));
}
