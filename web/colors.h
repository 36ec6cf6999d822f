#pragma once

#include <cstdint>

namespace toolkit {

/// A colour as the page writes one: 0xRRGGBB.
using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clNavy = 0x000080;
inline constexpr TColor clWindowText = clBlack;

} // namespace toolkit
