#pragma once

#include <windows.h>

namespace toolkit {

/// A colour as the Win32 API takes it.
using TColor = COLORREF;

// The classic colours, named as the layout names them. The scheme's own colours (face,
// shadows, text) come from the system (GetSysColor) where the controls draw.
inline constexpr TColor clBlack = RGB(0x00, 0x00, 0x00);
inline constexpr TColor clMaroon = RGB(0x80, 0x00, 0x00);
inline constexpr TColor clGreen = RGB(0x00, 0x80, 0x00);
inline constexpr TColor clOlive = RGB(0x80, 0x80, 0x00);
inline constexpr TColor clNavy = RGB(0x00, 0x00, 0x80);
inline constexpr TColor clPurple = RGB(0x80, 0x00, 0x80);
inline constexpr TColor clTeal = RGB(0x00, 0x80, 0x80);
inline constexpr TColor clGray = RGB(0x80, 0x80, 0x80);
inline constexpr TColor clSilver = RGB(0xC0, 0xC0, 0xC0);
inline constexpr TColor clRed = RGB(0xFF, 0x00, 0x00);
inline constexpr TColor clLime = RGB(0x00, 0xFF, 0x00);
inline constexpr TColor clYellow = RGB(0xFF, 0xFF, 0x00);
inline constexpr TColor clBlue = RGB(0x00, 0x00, 0xFF);
inline constexpr TColor clFuchsia = RGB(0xFF, 0x00, 0xFF);
inline constexpr TColor clAqua = RGB(0x00, 0xFF, 0xFF);
inline constexpr TColor clWhite = RGB(0xFF, 0xFF, 0xFF);

} // namespace toolkit
