#pragma once

#include "handles.h"

#include "toolkit/font.h"

namespace toolkit {

/// A font as a layout names it, made for the screen: "MS Sans Serif", 11 pixels high.
UniqueFont makeFont(const Font &font);
/// The height of the text "0" in `font`: what a layout's scaling goes by.
int textHeight(HFONT font);

} // namespace toolkit
