/*
 * Holds the fixed description of every filter row and builds the fresh-start settings from it. The
 * table is indexed by row number minus one, so filterRowInfo and the FilterSettings indexing agree
 * on which entry belongs to which row. The constructor copies each row's default tick and bound
 * texts into its condition, and setExclusionIssues fills row 21's two texts later.
 */
#include "FilterSettings.h"

#include <stdexcept>

namespace {

using K = FilterRowKind;
using R = FilterRow;

// Entries must stay in row-number order, because filterRowInfo reads entry number - 1 without
// checking the row field. Each entry lists, in order: row, kind, caption, default tick, default
// minimum and maximum texts, offered range, reference index and whether the main window edits it.
// For example, DigitSum offers 0..63 with defaults 20 and 40.
const std::array<FilterRowInfo, FilterRowCount> kRows{{
    {R::DigitSumParity, K::Parity, u"合分值是", false, u"", u"", -1, -1, -1, false},
    {R::BankerDigits, K::Banker, u"胆码", false, u"", u"", -1, -1, -1, true},
    {R::OddCount, K::Bounds, u"≤奇码数≤", true, u"3", u"4", 0, 7, 0, true},
    {R::DigitSum, K::Bounds, u"≤合分值≤", true, u"20", u"40", 0, 63, 5, true},
    {R::PrimeCount, K::Bounds, u"≤质号数≤", true, u"2", u"4", 0, 7, 4, true},
    {R::SmallCount, K::Bounds, u"≤小码数≤", true, u"3", u"4", 0, 7, 2, true},
    {R::ConsecutiveCount, K::Bounds, u"≤连号数≤", true, u"0", u"2", 0, 8, 11, true},
    {R::NewCount, K::Bounds, u"≤新码数≤", true, u"2", u"5", 0, 7, 6, true},
    {R::IsolatedCount, K::Bounds, u"≤孤码数≤", true, u"0", u"2", 0, 7, 7, true},
    {R::LeftDiagonalCount, K::Bounds, u"≤左斜数≤", true, u"2", u"5", 0, 7, 8, true},
    {R::RightDiagonalCount, K::Bounds, u"≤右斜数≤", true, u"2", u"5", 0, 7, 9, true},
    {R::DiagonalCount, K::Bounds, u"≤斜码数≤", true, u"4", u"7", 0, 7, 10, true},
    {R::Span, K::Bounds, u"≤大小差≤", true, u"7", u"9", 0, 9, 12, true},
    {R::OmissionTotal, K::Bounds, u"≤遗漏总值≤", true, u"40", u"80", 0, 150, 13, true},
    {R::LongestRepeat, K::Bounds, u"≤最大号码连续≤", false, u"1", u"3", 0, 7, -1, false},
    {R::LongestOddRun, K::Bounds, u"≤最大奇号连续≤", false, u"1", u"2", 0, 7, -1, false},
    {R::LongestEvenRun, K::Bounds, u"≤最大偶号连续≤", false, u"1", u"3", 0, 7, -1, false},
    {R::LongestPrimeRun, K::Bounds, u"≤最大质号连续≤", false, u"1", u"2", 0, 7, -1, false},
    {R::LongestBigRun, K::Bounds, u"≤最大大号连续≤", false, u"1", u"2", 0, 7, -1, false},
    {R::LongestSmallRun, K::Bounds, u"≤最大小号连续≤", false, u"1", u"3", 0, 7, -1, false},
    {R::DrawnNumberExclusion, K::Exclusion, u"去已开奖号码", false, u"", u"", -1, -1, -1, false},
    {R::RepeatedDigits, K::Bounds, u"≤重号个数≤", false, u"1", u"5", 0, 7, -1, false},
    {R::SumLastDigit, K::Bounds, u"≤和尾数≤", false, u"1", u"9", 0, 9, -1, false},
    {R::NeighbourGapSum, K::Bounds, u"≤邻号间距和≤", false, u"1", u"45", 0, 63, -1, false},
    {R::BreakPoints, K::Bounds, u"≤断点数≤", false, u"1", u"5", 0, 7, -1, false},
    {R::AcValue, K::Bounds, u"≤数字AC值≤", false, u"1", u"5", 0, 15, -1, false},
}};

}  // namespace

const std::array<FilterRowInfo, FilterRowCount>& filterRowInfos() {
    return kRows;
}

const FilterRowInfo& filterRowInfo(FilterRow row) {
    const int n = filterRowNumber(row);
    // A FilterRow cast from an integer outside 1..26 throws std::out_of_range here instead of
    // reading past the table.
    if (n < 1 || n > FilterRowCount) throw std::out_of_range("no such filter row");
    return kRows[static_cast<std::size_t>(n - 1)];
}

// Row 2 also gets its unused entry filled: ticked, with empty texts. Row 21 is left with empty
// texts.
FilterSettings::FilterSettings() {
    for (const FilterRowInfo& info : kRows) {
        FilterCondition& c = (*this)[info.row];
        c.enabled = info.enabledByDefault;
        c.minimum = QString::fromUtf16(info.defaultMinimum);
        c.maximum = QString::fromUtf16(info.defaultMaximum);
    }
}

// Only the texts change; the row's enabled tick stays as it was.
void FilterSettings::setExclusionIssues(const QString& fromIssue, const QString& toIssue) {
    FilterCondition& c = (*this)[FilterRow::DrawnNumberExclusion];
    c.minimum = fromIssue;
    c.maximum = toIssue;
}
