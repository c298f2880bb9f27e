/*
 * Builds the digit-distribution grid by walking draws oldest first. It carries the previous row's
 * cells forward: a drawn digit's cell resets to 0 and adds its old count to the row total, and
 * every other cell grows by one. The rows are reversed at the end so the newest comes first. Two
 * small helpers give the colour letter and the ball image key for a position.
 */
#include "OmissionGrid.h"

#include <algorithm>

#include "IndicatorText.h"

namespace {

// position is 1-based. A position past the end of the number gives an empty text, and anything
// FunFour does not turn into a number counts as the digit 0.
int digitAt(const QString& number, int position) {
    const QString character = number.mid(position - 1, 1);
    const IndicatorValue value = FunFour(asStr(character));
    return value.isNumber() ? value.asNumber() : 0;
}

}  // namespace

std::vector<OmissionGridRow> buildOmissionGrid(const std::vector<Draw>& draws) {
    std::vector<OmissionGridRow> rows;
    rows.reserve(draws.size());
    std::array<int, kGridCells> before{};  // the state before the oldest draw: all zeros
    for (const Draw& draw : draws) {
        OmissionGridRow row{draw.issue, shownNumber(draw.number), 0, {}};
        for (int position = 1; position <= BetLength; ++position) {
            const int drawn = digitAt(draw.number, position);
            for (int digit = 0; digit <= 9; ++digit) {
                const int c = OmissionGridRow::cellIndex(position, digit);
                // If digit 3 at position 1 has been missing for 4 draws (before = 4), drawing it
                // sets the cell to 0 and adds 4 to total, while the other nine cells of that
                // position each go up by one.
                if (digit == drawn) {
                    row.cells[c] = 0;
                    row.total += before[c];
                } else {
                    row.cells[c] = before[c] + 1;
                }
            }
        }
        // Copied before row is moved into rows, so the next draw counts on from this one.
        before = row.cells;
        rows.push_back(std::move(row));
    }
    std::reverse(rows.begin(), rows.end());
    return rows;
}

// position % 3 gives 1 for 1, 4, 7; 2 for 2, 5; and 0 for 3, 6, which falls to the default.
QChar ballColourLetter(int position) {
    switch (position % 3) {
        case 1:
            return QLatin1Char('c');
        case 2:
            return QLatin1Char('d');
        default:
            return QLatin1Char('y');
    }
}

QString ballKey(int position, int digit) {
    return QString(ballColourLetter(position)) + QString::number(digit);
}
