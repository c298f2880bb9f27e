#pragma once

#include <QStringView>

// Whether a text stays one line of whole characters wherever it is shown or stored: no control character
// (U+0000 to U+001F, U+007F: a NUL, an ESC, a tab, a line break), no other line break (U+0085, U+2028,
// U+2029) and no character outside the Basic Multilingual Plane, which the indicators and the filter would
// count as two half-characters.
bool isOneLineText(QStringView text);
