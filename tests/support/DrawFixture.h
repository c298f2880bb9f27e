#pragma once

#include <QString>
#include <vector>

#include "records/DrawRecord.h"

// Stores many draws of one lottery in one transaction (the fixture's own addDraw opens the file per row).
void addDraws(const QString& databasePath, int typeId, const std::vector<Draw>& draws);

// The number of draw 2005000 + serial in numberedDraws.
QString numberOfSerial(int serial);

// Draws 2005001, 2005002, ... with numbers made from the serial.
std::vector<Draw> numberedDraws(int count);
