#pragma once

#include <string>

namespace toolkit {

/// A font as a layout names it: a family and a height in pixels (a height of 11 pixels is
/// 8 points at 96 pixels to the inch). Each platform draws it in the nearest font it has.
struct Font {
    std::string family;
    int pixelHeight = 0;
};

/// A size in pixels, as a layout gives one.
struct Size {
    int width = 0;
    int height = 0;
};

} // namespace toolkit
