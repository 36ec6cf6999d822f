#pragma once

#include <windows.h>

namespace toolkit {

/// A colour as the Win32 API takes it.
using TColor = COLORREF;

// The classic colours the layout names. The scheme's own colours (face, shadows, text) come
// from the system (GetSysColor) where the controls draw.
inline constexpr TColor clNavy = RGB(0x00, 0x00, 0x80);

} // namespace toolkit
