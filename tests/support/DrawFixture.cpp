/*
 * Helpers that store test draws, reporting a failed insert as a non-fatal test failure, and build
 * numbered draws.
 */
#include "DrawFixture.h"

#include <gtest/gtest.h>

#include "fixtures/Fixtures.h"

void addDraws(const QString& databasePath, int typeId, const std::vector<Draw>& draws) {
    const QString error = insertDraws(databasePath, typeId, draws);
    if (!error.isEmpty()) ADD_FAILURE() << error.toStdString();
}

QString numberOfSerial(int serial) {
    // For example, serial 2 gives 15838, padded to "0015838".
    return QStringLiteral("%1").arg(static_cast<qint64>(serial) * 7919 % 10000000, 7, 10, QLatin1Char('0'));
}

std::vector<Draw> numberedDraws(int count) {
    std::vector<Draw> draws;
    for (int i = 1; i <= count; ++i) draws.push_back({2005000 + i, numberOfSerial(i)});
    return draws;
}
