#pragma once

#include <array>
#include <cstdint>

// Cell 10 * (position - 1) + digit: draws since that digit last stood at that position (latest 100 draws).
struct PositionOmission {
    std::array<std::int16_t, 70> cells{};
    bool operator==(const PositionOmission&) const = default;
};
