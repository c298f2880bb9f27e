#pragma once

#include <QString>
#include <optional>
#include <span>

// One lottery the user can choose: the caption of its option in the choice window, the name the main
// window shows and the type id that selects its draws.
struct LotteryRow {
    QString optionCaption;
    QString displayName;
    int typeId;
};

// The eight lotteries in the order of their options (Option1 to Option8).
std::span<const LotteryRow> LotteryList();

// Index into LotteryList() of the row whose type id written in decimal equals typeIdText exactly.
std::optional<int> findLotteryByTypeIdText(const QString& typeIdText);
