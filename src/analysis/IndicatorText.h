#pragma once

#include <QString>
#include <QStringView>

#include "indicators/Indicators.h"

// The indicator library works on UTF-16 views; QString holds UTF-16, so no copy is needed.
inline Str asStr(const QString& text) {
    return Str(QStringView(text).utf16(), static_cast<size_t>(text.size()));
}

// The text a table cell or a bar compares: a number in plain decimal, a text as it is, empty for no value.
inline QString valueText(const IndicatorValue& value) {
    if (value.isNumber()) return QString::number(value.asNumber());
    if (value.isText()) return QString::fromStdU16String(value.asText());
    return {};
}

// A drawn number as its display column shows it: blanks (" ") removed from its ends, every other kind of
// space kept.
inline QString shownNumber(const QString& number) {
    qsizetype first = 0;
    qsizetype end = number.size();
    while (first < end && number[first] == QLatin1Char(' ')) ++first;
    while (end > first && number[end - 1] == QLatin1Char(' ')) --end;
    return number.mid(first, end - first);
}
