#pragma once

#include "toolkit/font.h"

#include <QFont>

namespace toolkit {

/// The Qt font that draws `font` as designed. The classic "MS Sans Serif" is not on Linux:
/// DejaVu Sans, on every Debian desktop, has the same 13-pixel text height at 11 pixels, so a
/// layout made for the one fits the other.
QFont qtFont(const Font &font);

} // namespace toolkit
