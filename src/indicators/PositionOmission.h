#pragma once

#include <array>
#include <cstdint>

#include "BetLength.h"

// Cell 10 * (position - 1) + digit: draws since that digit last stood at that position (latest 100 draws).
struct PositionOmission {
    std::array<std::int16_t, 10 * BetLength> cells{};
    bool operator==(const PositionOmission&) const = default;
};
