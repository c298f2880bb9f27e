/*
 * Shared test helpers: short makers for number, text and empty values, printing of values and
 * texts in failure messages, and a trace naming the current table row.
 */
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "indicators/Indicators.h"

// Encodes each UTF-16 code unit on its own as one to three UTF-8 bytes, so U+00A0 becomes 0xC2
// 0xA0.
inline std::string toUtf8(std::u16string_view text) {
    std::string out;
    for (const char16_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Lets GoogleTest show a value as 5, "0101010" or empty.
inline void PrintTo(const IndicatorValue& v, std::ostream* os) {
    if (v.isEmpty()) {
        *os << "empty";
    } else if (v.isNumber()) {
        *os << v.asNumber();
    } else {
        *os << '"' << toUtf8(v.asText()) << '"';
    }
}

inline IndicatorValue N(int n) {
    return IndicatorValue::number(n);
}
inline IndicatorValue T(std::u16string t) {
    return IndicatorValue::text(std::move(t));
}
// A default-constructed value, the one the indicators give as empty.
inline const IndicatorValue E{};

// Names a table row in a failure message.
#define TRACE_CASE(text) SCOPED_TRACE("str = \"" + toUtf8(text) + "\"")
