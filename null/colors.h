#pragma once

#include <cstdint>

namespace toolkit {

/// A colour by its red, green and blue parts.
struct TColor {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend bool operator==(const TColor &, const TColor &) = default;
};

inline constexpr TColor clNavy{0x00, 0x00, 0x80};

} // namespace toolkit
