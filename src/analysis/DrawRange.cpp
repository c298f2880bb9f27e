/*
 * Maps the history window's range choice to a count of latest draws and reads those draws, or
 * every draw for All.
 */
#include "DrawRange.h"

namespace {

int latestCount(DrawRange range) {
    switch (range) {
        case DrawRange::Latest50:
            return 50;
        case DrawRange::Latest100:
            return 100;
        case DrawRange::Latest200:
            return 200;
        case DrawRange::All:
            break;
    }
    // All yields 0 here; readDrawRange tests for All before it asks for a count.
    return 0;
}

}  // namespace

QString drawRangeText(DrawRange range) {
    return range == DrawRange::All ? QStringLiteral("*") : QString::number(latestCount(range));
}

std::vector<Draw> readDrawRange(const DrawDatabase& database, int typeId, DrawRange range) {
    if (range == DrawRange::All) return database.ListDraws(typeId);
    return database.ListLatestDraws(typeId, latestCount(range));
}
