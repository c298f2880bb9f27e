#pragma once

#include <QString>
#include <cstddef>
#include <vector>

#include "PrizeCheck.h"

// What the outcome box of the prize check holds: the wins of the checks since the window opened, each win
// four lines (its level, the bet, its place in the slip, an empty line), after "祝下次好运！" on the same
// line when a check without a win came before them. Lines are made when they are shown, so a check with
// a million wins costs a few bytes a win.
class PrizeOutcome {
public:
    static constexpr std::size_t LinesPerWin = 4;

    // A check with wins is added after what the box holds; one without replaces it all by "祝下次好运！".
    void add(SlipCheck check);

    std::size_t lineCount() const;
    QString line(std::size_t index) const;
    // The whole text, every win line ended by "\n".
    QString text() const;

private:
    struct Block {
        SlipCheck check;
        std::size_t firstLine = 0;
    };
    QString winLine(const Block& block, std::size_t line) const;

    bool noWinFirst_ = false;
    std::vector<Block> blocks_;
    std::size_t winLines_ = 0;
};
