#pragma once

// The two indicators that read the draw table. Their computation is in the indicator library; these read
// the drawn numbers of one lottery and hand them over. A missing or unreadable database counts as no draws.

#include "DrawDatabase.h"
#include "indicators/Indicators.h"

// PositionOmission over the latest 100 draws of the lottery.
PositionOmission Funyilou(const DrawDatabase& db, int typeId);
PositionOmission Funyilou(DrawDatabase::Reader& reader, int typeId);

// How often the digits of str at positions 1 to 3 stood there in the lottery's seven oldest draws.
IndicatorValue FunNumCold2(Str str, const DrawDatabase& db, int typeId);
