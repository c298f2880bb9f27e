/*
 * Builds the two history tables, pattern and parity, from draws given oldest first. Each draw
 * becomes one row of texts: the issue, the number with its end blanks trimmed, then indicator
 * values turned into text by valueText. Pattern rows also compare each draw with the draw before
 * it in the range. Rows are built oldest first, so each row can point at the previous draw's
 * number, and are then reversed. Their order matches the captions and widths that
 * analysisTableColumns returns for the same kind.
 */
#include "AnalysisTable.h"

#include <algorithm>

#include "IndicatorText.h"

namespace {

// Makes 13 texts, one per PatternTable column: 2 identity columns, 5 that compare with the
// previous draw, then 6 that look at this draw alone.
QStringList patternRow(const Draw& draw, const QString* previous) {
    const Str number = asStr(draw.number);
    QStringList row{QString::number(draw.issue), shownNumber(draw.number)};
    if (previous == nullptr) {
        // The oldest draw of the range is compared with nothing, even when older draws exist.
        for (int i = 0; i < 5; ++i) row << QStringLiteral("0");
    } else {
        const Str prev = asStr(*previous);
        // The five indicators that take the previous number as their second argument fill 新码
        // through 斜码, in column order.
        row << valueText(FunNum1(number, prev)) << valueText(FunNum2(number, prev))
            << valueText(FunNum3(number, prev)) << valueText(FunNum4(number, prev))
            << valueText(FunNum5(number, prev));
    }
    // These six depend on this draw only, so the oldest row gets real values here even though its
    // first five are "0".
    row << valueText(FunNum11(number)) << valueText(FunNum12(number)) << valueText(FunAdd3(number))
        << valueText(FunNum22(number)) << valueText(FunNum17(number)) << valueText(FunNum18(number));
    return row;
}

// Makes 11 texts, one per ParityTable column; no indicator here needs the previous draw, so rows
// are independent.
QStringList parityRow(const Draw& draw) {
    const Str number = asStr(draw.number);
    return {QString::number(draw.issue), shownNumber(draw.number),    valueText(FunAdd1a(number)),
            valueText(FunAdd1b(number)), valueText(FunNum6(number)),  valueText(FunNum15(number)),
            valueText(FunNum16(number)), valueText(FunNum19(number)), valueText(FunNum20(number)),
            valueText(FunAdd8(number)),  valueText(FunNum21(number))};
}

}  // namespace

// Widths are in twips. Any kind other than PatternTable gets the parity columns.
std::vector<TableColumn> analysisTableColumns(AnalysisTableKind kind) {
    if (kind == AnalysisTableKind::PatternTable) {
        return {{QStringLiteral("期号"), 895},          {QStringLiteral("开奖结果"), 895},
                {QStringLiteral("新码"), 535},          {QStringLiteral("孤码"), 535},
                {QStringLiteral("左斜"), 535},          {QStringLiteral("右斜"), 535},
                {QStringLiteral("斜码"), 535},          {QStringLiteral("小码"), 535},
                {QStringLiteral("大码"), 535},          {QStringLiteral("合分值"), 730},
                {QStringLiteral("最大号码连续"), 1255}, {QStringLiteral("最大大号连续"), 1255},
                {QStringLiteral("最大小号连续"), 1255}};
    }
    return {{QStringLiteral("期号"), 895},          {QStringLiteral("开奖结果"), 895},
            {QStringLiteral("奇码"), 535},          {QStringLiteral("偶码"), 535},
            {QStringLiteral("奇偶形态"), 895},      {QStringLiteral("奇码和"), 750},
            {QStringLiteral("偶码和"), 750},        {QStringLiteral("最大奇号连续"), 1255},
            {QStringLiteral("最大偶号连续"), 1255}, {QStringLiteral("质号个数"), 895},
            {QStringLiteral("最大质号连续"), 1255}};
}

AnalysisTable buildAnalysisTable(AnalysisTableKind kind, const std::vector<Draw>& draws) {
    AnalysisTable table{analysisTableColumns(kind), {}};
    table.rows.reserve(draws.size());
    const QString* previous = nullptr;
    // previous points into draws, which stays alive and unchanged for the whole loop. It is set
    // after the row is built, so each row sees the draw before it. For [A, B, C], A gets no
    // previous, B gets A and C gets B.
    for (const Draw& draw : draws) {
        table.rows.push_back(kind == AnalysisTableKind::PatternTable ? patternRow(draw, previous)
                                                                     : parityRow(draw));
        previous = &draw.number;
    }
    // Turns the oldest-first rows into the newest-first order the table promises, so [A, B, C]
    // ends as rows C, B, A.
    std::reverse(table.rows.begin(), table.rows.end());
    return table;
}
