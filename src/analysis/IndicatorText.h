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
