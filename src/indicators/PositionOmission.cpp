// Position omission over the latest draws, the total omission of a bet, and the classes of the oldest draws.

#include <algorithm>

#include "BetLength.h"
#include "DigitText.h"
#include "Indicators.h"

using indicators::digitOf;

namespace {

constexpr std::size_t kMostDraws = 100;
constexpr std::size_t kOldestDraws = 7;

}  // namespace

PositionOmission FunyilouOf(const std::vector<std::u16string>& latestDrawsOldestFirst) {
    // Only the latest 100 count, so that no cell exceeds 100.
    const std::size_t skipped =
        latestDrawsOldestFirst.size() > kMostDraws ? latestDrawsOldestFirst.size() - kMostDraws : 0;
    PositionOmission omission;
    for (auto draw = latestDrawsOldestFirst.begin() + static_cast<std::ptrdiff_t>(skipped);
         draw != latestDrawsOldestFirst.end(); ++draw) {
        for (int p = 0; p < BetLength; ++p) {
            const int drawn = p < static_cast<int>(draw->size()) ? digitOf((*draw)[p]) : -1;
            for (int d = 0; d <= 9; ++d) {
                auto& cell = omission.cells[10 * p + d];
                // A position without a digit in this draw starts all of its cells afresh.
                cell = (drawn < 0 || drawn == d) ? 0 : static_cast<std::int16_t>(cell + 1);
            }
        }
    }
    return omission;
}

IndicatorValue FunYL(Str str, const PositionOmission& arr) {
    int total = 0;
    const std::size_t positions = std::min<std::size_t>(str.size(), BetLength);
    for (std::size_t i = 0; i < positions; ++i) {
        if (const int v = digitOf(str[i]); v >= 0) total += arr.cells[10 * i + v];
    }
    return IndicatorValue::number(total);
}

IndicatorValue FunNumCold2Of(Str str, const std::vector<std::u16string>& oldestDrawsOldestFirst) {
    const std::size_t draws = std::min(oldestDrawsOldestFirst.size(), kOldestDraws);
    std::u16string classes(3, u'0');
    for (std::size_t p = 0; p < 3; ++p) {
        int count = 0;
        for (std::size_t k = 0; k < draws; ++k) {
            const std::u16string& drawn = oldestDrawsOldestFirst[k];
            const bool betHas = p < str.size();
            const bool drawHas = p < drawn.size();
            // Two texts too short for the position hold the same (empty) character there.
            if (betHas == drawHas && (!betHas || str[p] == drawn[p])) ++count;
        }
        classes[p] = count <= 1 ? u'0' : count == 2 ? u'1' : u'2';
    }
    return IndicatorValue::text(std::move(classes));
}
