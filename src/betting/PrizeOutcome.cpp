/*
 * Keeps each check with wins as a block tagged with its first line, and builds every shown line on
 * demand from the block's PrizeWin. add appends a block or resets them all, and line finds a
 * line's block by binary search.
 */
#include "PrizeOutcome.h"

#include <algorithm>

#include "LoadedSlip.h"

namespace {

const QString kNoWin = QStringLiteral("祝下次好运！");

}  // namespace

void PrizeOutcome::add(SlipCheck check) {
    if (check.wins.empty()) {
        noWinFirst_ = true;
        blocks_.clear();
        winLines_ = 0;
        return;
    }
    const std::size_t lines = check.wins.size() * LinesPerWin;
    blocks_.push_back(Block{std::move(check), winLines_});
    winLines_ += lines;
}

std::size_t PrizeOutcome::lineCount() const {
    return winLines_ == 0 && noWinFirst_ ? 1 : winLines_;
}

QString PrizeOutcome::line(std::size_t index) const {
    if (winLines_ == 0) return index == 0 && noWinFirst_ ? kNoWin : QString();
    if (index >= winLines_) return {};
    // Every block holds at least one win, so firstLine strictly rises, and the block just before
    // the first one starting after index holds it. For example, with blocks at 0 and 8, index 9
    // falls in the second block, win 0, the bet line.
    const auto after =
        std::upper_bound(blocks_.begin(), blocks_.end(), index,
                         [](std::size_t i, const Block& block) { return i < block.firstLine; });
    const QString text = winLine(*std::prev(after), index);
    return index == 0 && noWinFirst_ ? kNoWin + text : text;
}

QString PrizeOutcome::winLine(const Block& block, std::size_t line) const {
    const std::size_t inBlock = line - block.firstLine;
    const PrizeWin& win = block.check.wins[inBlock / LinesPerWin];
    switch (inBlock % LinesPerWin) {
        case 0:
            return QStringLiteral("恭喜您,已中了 ") + levelText(win) + QStringLiteral("等奖！");
        case 1:
            return QStringLiteral("中奖号码是 ") + block.check.slip->betText(win.index);
        case 2:
            return QStringLiteral("在投注单的第 ") + QString::number(win.index + 1ULL) +
                   QStringLiteral(" 注");
        default:
            return {};
    }
}

QString PrizeOutcome::text() const {
    if (winLines_ == 0) return noWinFirst_ ? kNoWin : QString();
    QString text;
    for (std::size_t i = 0; i < winLines_; ++i) text += line(i) + QLatin1Char('\n');
    return text;
}
