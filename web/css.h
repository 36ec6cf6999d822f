#pragma once

#include "toolkit/font.h"

#include <string>

namespace toolkit::web {

/// The font families a layout's font is drawn in: its own where the system has it, else the
/// nearest of the fonts the desktops commonly have (nothing is fetched).
std::string fontFamilies(const Font &font);
/// A layout's font as the CSS `font` property writes it: its pixel height and its families.
std::string cssFont(const Font &font);

} // namespace toolkit::web
