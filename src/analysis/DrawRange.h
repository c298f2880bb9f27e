#pragma once

#include <QString>
#include <vector>

#include "records/DrawDatabase.h"

// How many of the latest draws a history window shows.
enum class DrawRange { Latest50, Latest100, Latest200, All };

// "50", "100", "200" or "*".
QString drawRangeText(DrawRange range);

// The draws of the lottery within the range, oldest first; no rows when the database cannot be read.
std::vector<Draw> readDrawRange(const DrawDatabase& database, int typeId, DrawRange range);
