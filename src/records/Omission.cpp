/*
 * Links the draw database to the indicator library: each function reads the drawn numbers of one
 * lottery, turns them into UTF-16 strings and passes them to the library's computation.
 */
#include "Omission.h"

namespace {

// A null drawn number reads as the empty text.
std::vector<std::u16string> numbersOf(const std::vector<Draw>& draws) {
    std::vector<std::u16string> numbers;
    numbers.reserve(draws.size());
    for (const Draw& draw : draws) numbers.push_back(draw.number.toStdU16String());
    return numbers;
}

}  // namespace

PositionOmission Funyilou(const DrawDatabase& db, int typeId) {
    // A reader that lasts for this single call.
    DrawDatabase::Reader reader = db.openReader();
    return Funyilou(reader, typeId);
}

PositionOmission Funyilou(DrawDatabase::Reader& reader, int typeId) {
    return FunyilouOf(numbersOf(reader.ListLatestDraws(typeId, 100)));
}

IndicatorValue FunNumCold2(Str str, const DrawDatabase& db, int typeId) {
    return FunNumCold2Of(str, numbersOf(db.ListOldestDraws(typeId, 7)));
}
