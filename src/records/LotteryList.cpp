/*
 * Holds the fixed table of the eight selectable lotteries and finds a row by its type id given as
 * text. The table is built on the first call and lives until the program ends.
 */
#include "LotteryList.h"

#include <array>

std::span<const LotteryRow> LotteryList() {
    static const std::array<LotteryRow, 8> rows{{
        {QStringLiteral("七 星 彩"), QStringLiteral("七星彩"), 229},
        {QStringLiteral("河北排列7"), QStringLiteral("河北-排列7数字"), 58},
        {QStringLiteral("天津-6+1体彩"), QStringLiteral("天津-6+1体彩"), 243},
        {QStringLiteral("浙江-6+1体彩"), QStringLiteral("浙江-6+1体彩"), 107},
        {QStringLiteral("江苏-6+1体彩"), QStringLiteral("江苏-6+1体彩"), 91},
        {QStringLiteral("江苏-6+1凤采"), QStringLiteral("江苏-6+1凤采"), 96},
        {QStringLiteral("黑龙江-6+1体彩"), QStringLiteral("黑龙江-6+1体彩"), 49},
        {QStringLiteral("黑龙江-P62风采"), QStringLiteral("黑龙江-P62风采"), 52},
    }};
    return rows;
}

std::optional<int> findLotteryByTypeIdText(const QString& typeIdText) {
    const auto rows = LotteryList();
    // A linear scan whose first match wins, though every type id in the table is distinct.
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        // Compared as text: " 52" or "052" is no type id the list knows.
        if (QString::number(rows[i].typeId) == typeIdText) return i;
    }
    return std::nullopt;
}
