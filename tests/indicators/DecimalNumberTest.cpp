/*
 * Runs every shared number-text case through DecimalNumber::read, readWholeNumber and the
 * comma-list items of FunAdd14.
 */
#include "IndicatorTesting.h"
#include "NumberTextCases.h"
#include "indicators/DecimalNumber.h"

using indicators::DecimalNumber;
using indicators::readWholeNumber;

TEST(DecimalNumber, ReadsTypedNumberTextsAndRoundsThemOnTheText) {
    for (const NumberTextCase& c : kNumberTextCases) {
        TRACE_CASE(c.text);
        EXPECT_EQ(DecimalNumber::read(c.text).has_value(), c.whole.has_value());
        EXPECT_EQ(readWholeNumber(c.text), c.whole);
    }
}

TEST(DecimalNumber, CommaListItemsAreReadAsEveryTypedNumber) {
    for (const NumberTextCase& c : kNumberTextCases) {
        TRACE_CASE(c.text);
        // Since oneBelow is always a number, a 0 from FunAdd14 can only mean the text was refused.
        ASSERT_TRUE(DecimalNumber::read(c.oneBelow)) << "the case's lower item must be a number";
        EXPECT_EQ(FunAdd14(c.oneBelow + u"," + c.text), N(c.whole ? 1 : 0));
    }
}
