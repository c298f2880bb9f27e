#pragma once

#include <QChar>
#include <QString>
#include <array>
#include <vector>

#include "indicators/BetLength.h"
#include "records/DrawRecord.h"

constexpr int kGridCells = 10 * BetLength;

// One draw of the digit-distribution grid. Cell 10 * (position - 1) + digit counts the draws, this one
// included, since the digit last stood at that position within the range; 0 marks the digit drawn there.
struct OmissionGridRow {
    qint64 issue = 0;
    QString number;  // without the blanks at its ends
    int total = 0;   // the absence runs that this draw's seven digits ended
    std::array<int, kGridCells> cells{};

    bool isDrawn(int position, int digit) const { return cells[cellIndex(position, digit)] == 0; }
    int cell(int position, int digit) const { return cells[cellIndex(position, digit)]; }
    static int cellIndex(int position, int digit) { return 10 * (position - 1) + digit; }
};

// draws oldest first; rows newest first. Every count starts at the oldest draw given. A position without a
// digit (a short number, another character) counts as the digit 0.
std::vector<OmissionGridRow> buildOmissionGrid(const std::vector<Draw>& draws);

// "c" for positions 1, 4, 7 (purple), "d" for 2, 5 (green), "y" for 3, 6 (orange).
QChar ballColourLetter(int position);
// The ball image key of a digit at a position: the colour letter and the digit, e.g. "c5".
QString ballKey(int position, int digit);
