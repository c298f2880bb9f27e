/*
 * Checks each UTF-16 unit and rejects controls, line separators and surrogate halves; an empty
 * text passes.
 */
#include "OneLineText.h"

#include <algorithm>

namespace {

bool breaksTheLine(QChar c) {
    const char16_t code = c.unicode();
    return code < 0x20 || code == 0x7F || code == 0x85 || code == 0x2028 || code == 0x2029 || c.isSurrogate();
}

}  // namespace

bool isOneLineText(QStringView text) {
    return std::none_of(text.begin(), text.end(), breaksTheLine);
}
