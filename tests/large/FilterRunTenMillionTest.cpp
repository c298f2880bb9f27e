#include "betting/FilterRunTestSupport.h"

namespace {

// Ten million bets of candidates out of order or repeated, as the machine's CPUs split them: the rows are
// written in bet order straight from the enumeration, the running numbers from the places in found order.
TEST(FilterRunDifferentialTest, TenMillionUnsortedAndRepeatedCandidatesMatch) {
    const std::vector<std::array<const char16_t*, 7>> cases = {
        {u"9876543210", u"9876543210", u"9876543210", u"9876543210", u"9876543210", u"9876543210",
         u"9876543210"},
        {u"5550123498", u"3210987654", u"0123456789", u"9988776655", u"0123456789", u"7777777777",
         u"1032547698"},
    };
    for (const auto& texts : cases) {
        const bool filtered = texts[0] != cases.front()[0];
        FilterRunInput input = inputFor(texts, noConditions());
        // Two of the drawn numbers pass the digit sum.
        if (filtered)
            filterSome(input, QStringLiteral("25"),
                       {u"9999999", u"5397776", u"0000000", u"5397770", u"1234567"});
        SCOPED_TRACE(QString::fromUtf16(texts[0]).toStdString() + (filtered ? " filtered" : ""));
        expectSameRun(runFilter(input), runFilterBetByBet(input));
        if (HasFatalFailure()) return;
    }
}

}  // namespace
