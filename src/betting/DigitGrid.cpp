/*
 * Keeps the two texts of a digit-grid row: withDigit updates the click-order text as boxes change,
 * and SortDigits derives the ascending text shown from it.
 */
#include "DigitGrid.h"

#include <algorithm>

namespace digitgrid {

QString SortDigits(const QString& text) {
    QString sorted = text;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](QChar a, QChar b) { return a.unicode() < b.unicode(); });
    return sorted;
}

QString withDigit(const QString& clickOrder, int digit, bool ticked) {
    const QChar character(u'0' + digit);
    QString result = clickOrder;
    if (ticked)
        result.append(character);
    else
        result.remove(character);
    return result;
}

}  // namespace digitgrid
