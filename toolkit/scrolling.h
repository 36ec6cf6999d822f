#pragma once

#include "toolkit/font.h"

#include <vector>

namespace toolkit {

/// A control's place and size in a form's contents, measured with the contents unscrolled.
struct Bounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

/// How far a form's contents scroll: to the largest right and bottom edges of its visible
/// controls, so that free space left of and above them is kept. Nothing to scroll without
/// controls.
Size scrollRange(const std::vector<Bounds> &visibleControls);

/// Where contents are scrolled to: how far moved left and up.
struct Point {
    int x = 0;
    int y = 0;
};

/// One scroll bar as it is laid out: whether it shows, the part of the range in view (the
/// page), the furthest the contents can scroll, and where they are scrolled to.
struct ScrollAxis {
    bool shown = false;
    int page = 0;
    int last = 0;
    int position = 0;
};

struct ScrollBars {
    ScrollAxis horizontal;
    ScrollAxis vertical;
};

/// The bars of a client area that is `client` large with no bar shown, for contents of
/// `range` scrolled to `position`. A bar shows while the range exceeds the client area left
/// beside the other bar, whose thickness is `bar` (the vertical bar's width, the horizontal
/// bar's height); showing one may call for the other. A position is kept within 0 and the
/// last; without its bar it is 0.
ScrollBars layOutScrollBars(Size range, Size client, Size bar, Point position);

} // namespace toolkit
