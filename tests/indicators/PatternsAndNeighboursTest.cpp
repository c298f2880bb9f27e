/*
 * Checks the per-character patterns FunNum6, FunNum26 and FunNumCold, the neighbour count
 * FunAdd13, the comma-list step count FunAdd14, the exact match FunChoice and the position
 * agreement FunAdd17 on worked values.
 */
#include "IndicatorTesting.h"

namespace {

struct PatternCase {
    std::u16string str;
    IndicatorValue oddEven, bigSmall, byThree, neighbours;  // FunNum6, FunNum26, FunNumCold, FunAdd13
};

}  // namespace

// For "9903318" the odd marks are 1101110, digits above 4 mark 1100001, residues by 3 give
// 0000012, and no adjacent pair differs by 1. Letters read as 0 in the first two patterns but are
// dropped by FunNumCold, so "abc" gives empty there.
TEST(PatternsAndNeighbours, WorkedValues) {
    const PatternCase cases[] = {
        {u"0123456", T(u"0101010"), T(u"0000011"), T(u"0120120"), N(6)},
        {u"9903318", T(u"1101110"), T(u"1100001"), T(u"0000012"), N(0)},
        {u"9012345", T(u"1010101"), T(u"1000001"), T(u"0012012"), N(5)},  // 9 and 0 are no neighbours
        {u"8765432", T(u"0101010"), T(u"1111000"), T(u"2102102"), N(6)},
        {u"5566778", T(u"1100110"), T(u"1111111"), T(u"2200112"), N(3)},
        {u"0000000", T(u"0000000"), T(u"0000000"), T(u"0000000"), N(0)},
        {u"12x4567", T(u"1000101"), T(u"0000111"), T(u"121201"), N(4)},
        {u"abc", T(u"000"), T(u"000"), E, N(0)},
        {u"01234567", T(u"01010101"), T(u"00000111"), T(u"01201201"), N(7)},
        {u"4", T(u"0"), T(u"0"), T(u"1"), N(0)},
        {u"", E, E, E, N(0)},
    };
    for (const PatternCase& c : cases) {
        TRACE_CASE(c.str);
        EXPECT_EQ(FunNum6(c.str), c.oddEven);
        EXPECT_EQ(FunNum26(c.str), c.bigSmall);
        EXPECT_EQ(FunNumCold(c.str), c.byThree);
        EXPECT_EQ(FunAdd13(c.str), c.neighbours);
    }
}

// Counts adjacent items where the next is the previous plus 1: "1,2,3,5" steps from 1 to 2 and
// from 2 to 3, so it gives 2. An empty or non-number item breaks the chain, as in "1,,2,3".
TEST(PatternsAndNeighbours, CommaListCountsAscendingSteps) {
    const std::pair<std::u16string, IndicatorValue> cases[] = {
        {u"1,2,3,5", N(2)}, {u"3,2,1", N(0)}, {u"01,02,04,05", N(2)}, {u"10,11,12", N(2)},
        {u"0123456", N(0)}, {u"", E},         {u"1,,2,3", N(1)},      {u"1,x,2,3", N(1)},
        {u"-1,0,1", N(2)},  {u",1,2,", N(1)}, {u"5", N(0)},
    };
    for (const auto& [str, expected] : cases) {
        TRACE_CASE(str);
        EXPECT_EQ(FunAdd14(str), expected);
    }
}

TEST(PatternsAndNeighbours, CommaListReadsItemsAsBoundsAreReadAndComparesExactly) {
    const std::pair<std::u16string, int> onePair[] = {
        {u"1.5,2.5", 1},
        {u" 1,2", 1},
        {u"1 , 2 ", 1},
        {u"\t1,2\t", 1},
        {u"+1,+2", 1},
        {u".5,1.5", 1},
        {u"1.0,2", 1},
        {u"0.1,1.10", 1},
        {u"-0.5,0.5", 1},
        {u"-2,-1", 1},
        {u"-1,-0", 1},
        {u"2147483647,2147483648", 1},
        {u"-2147483649,-2147483648", 1},
        {u"99999999999999999999,100000000000000000000", 1},
        {u"9007199254740993,9007199254740994", 1},
    };
    // Refused items, items that differ by other than exactly 1, and descending pairs all give 0.
    const std::u16string noPair[] = {
        u"1,2.0000000000000000001",
        u"9007199254740992,9007199254740993.5",
        u"1e0,2",
        u"1.,2.",
        u"1,2\u3000",
        u"\u00A01,2",
        u"1 2,3",
        u"1,2x",
        u"-,0",
        u".,1",
        u"0x1,2",
        u"１,２",
        u"2.5,1.5",
    };
    for (const auto& [str, expected] : onePair) {
        TRACE_CASE(str);
        EXPECT_EQ(FunAdd14(str), N(expected));
    }
    for (const std::u16string& str : noPair) {
        TRACE_CASE(str);
        EXPECT_EQ(FunAdd14(str), N(0));
    }
}

TEST(PatternsAndNeighbours, ChoiceFindsAnEqualElement) {
    EXPECT_EQ(FunChoice(u"0123456", {}), N(0));
    EXPECT_EQ(FunChoice(u"", {}), N(0));
    EXPECT_EQ(FunChoice(u"0123456", {u"0123456", u"x"}), N(1));
    EXPECT_EQ(FunChoice(u"0123456", {u"x", u"0123456"}), N(1));
    // Neither "01" nor "1 " equals "1" as text.
    EXPECT_EQ(FunChoice(u"1", {u"01", u"1 "}), N(0));  // texts compare exactly
    EXPECT_EQ(FunChoice(u"", {u"a", u""}), N(1));
}

// Counts the positions where both texts hold the same character, up to the shorter length:
// "6543210" matches "0123456" only at the middle 3.
TEST(PatternsAndNeighbours, AgreementCountsEqualPositions) {
    const std::pair<std::u16string, IndicatorValue> against0123456[] = {
        {u"0129456", N(6)}, {u"012", N(3)}, {u"6543210", N(1)}, {u"", N(0)}, {u"01234567", N(7)},
    };
    for (const auto& [str2, expected] : against0123456) {
        TRACE_CASE(str2);
        EXPECT_EQ(FunAdd17(u"0123456", str2), expected);
    }
    // An empty first text gives empty, while an empty second text gives 0.
    EXPECT_EQ(FunAdd17(u"", u"0123456"), E);
    // Letters count when they agree, as the x does here.
    EXPECT_EQ(FunAdd17(u"x1", u"x1"), N(2));
}
