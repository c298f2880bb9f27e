// The documented ranges and identities of the indicators, over the real draw history.

#include <algorithm>

#include "IndicatorTesting.h"
#include "fixtures/Fixtures.h"

namespace {

// Keeps only the drawn number of each real draw, in the order readRealDraws returns them; the
// previous-draw checks below rely on that order.
std::vector<std::u16string> realDrawnNumbers() {
    std::vector<std::u16string> numbers;
    for (const Draw& draw : readRealDraws()) numbers.push_back(draw.number.toStdU16String());
    return numbers;
}

// Both bounds are inclusive. The ASSERT returns from this helper only, so a non-number is reported
// under its name and the caller's loop goes on.
void expectWithin(const IndicatorValue& v, int low, int high, const char* name) {
    ASSERT_TRUE(v.isNumber()) << name;
    EXPECT_GE(v.asNumber(), low) << name;
    EXPECT_LE(v.asNumber(), high) << name;
}

}  // namespace

TEST(RealDraws, IndicatorsKeepTheirRangesAndIdentities) {
    const std::vector<std::u16string> draws = realDrawnNumbers();
    // The count pins the fixture, so changing the history file means changing this number.
    ASSERT_EQ(draws.size(), 2497u) << "the real draw history at " << TAVREX_REAL_DRAWS_CSV;
    // The first draw has no predecessor, so it is compared with seven zeros.
    std::u16string previous = u"0000000";
    for (const std::u16string& s : draws) {
        SCOPED_TRACE(toUtf8(s) + " after " + toUtf8(previous));
        ASSERT_EQ(s.size(), 7u);
        EXPECT_EQ(FunAdd1a(s).asNumber() + FunAdd1b(s).asNumber(), 7);
        EXPECT_EQ(FunNum11(s).asNumber() + FunNum12(s).asNumber(), 7);
        EXPECT_EQ(FunNum15(s).asNumber() + FunNum16(s).asNumber(), FunAdd3(s).asNumber());
        EXPECT_EQ(FunNum13(s).asNumber() + FunNum14(s).asNumber(), FunAdd3(s).asNumber());
        EXPECT_EQ(FunV2(s).numberOrZero(), FunAdd3(s).asNumber() % 10);
        expectWithin(FunNum22(s), 1, 7, "FunNum22");
        expectWithin(FunNumdx(s), 0, 9, "FunNumdx");
        expectWithin(FunAdd13(s), 0, 6, "FunAdd13");
        expectWithin(FunV1(s), 0, 3, "FunV1");
        expectWithin(FunV3(s), 0, 54, "FunV3");
        expectWithin(FunV4(s), 0, 6, "FunV4");
        expectWithin(FunV5(s), 1, 10, "FunV5");
        expectWithin(FunAdd12(s), -7, 2, "FunAdd12");
        EXPECT_EQ(FunNum6(s).asText().size(), 7u);
        // A repeat of one digit is no break point, and any other neighbour pair is one.
        EXPECT_EQ(FunV4(s).asNumber() + FunAdd17(s.substr(1), s.substr(0, 6)).asNumber(), 6);

        const int left = FunNum3(s, previous).asNumber(), right = FunNum4(s, previous).asNumber();
        expectWithin(FunNum5(s, previous), std::max(left, right), left + right, "FunNum5");
        expectWithin(FunNum1(s, previous), 0, 7, "FunNum1");
        expectWithin(FunNum2(s, previous), 0, FunNum1(s, previous).asNumber(), "FunNum2");
        previous = s;
    }

    // The latest 100 of the history: each position has exactly one digit at 0, every cell within 0..100.
    const std::vector<std::u16string> latest(draws.end() - 100, draws.end());
    const PositionOmission omission = FunyilouOf(latest);
    for (int p = 0; p < 7; ++p) {
        // The table holds ten cells per position, and digit d at position p is cell 10 * p + d.
        // For example, digit 7 at position 3 (p = 2) is cell 27.
        const auto begin = omission.cells.begin() + 10 * p;
        EXPECT_EQ(std::count(begin, begin + 10, 0), 1) << "position " << p + 1;
        EXPECT_EQ(omission.cells[10 * p + (latest.back()[p] - u'0')], 0);
        EXPECT_LE(*std::max_element(begin, begin + 10), 100);
    }
    EXPECT_EQ(FunYL(latest.back(), omission), IndicatorValue::number(0));
    // The whole history must give the same table as its last 100 draws, so draws older than those
    // change no cell.
    EXPECT_EQ(omission, FunyilouOf(draws));
}
