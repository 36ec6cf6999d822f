#include "scrolling.h"

#include <algorithm>

namespace toolkit {

Size scrollRange(const std::vector<Bounds> &visibleControls)
{
    Size range;
    for (const Bounds &control : visibleControls) {
        range.width = std::max(range.width, control.left + control.width);
        range.height = std::max(range.height, control.top + control.height);
    }
    return range;
}

namespace {

ScrollAxis layOutAxis(
    bool shown, int range, int client, int otherBar, bool otherShown, int position)
{
    ScrollAxis axis;
    axis.shown = shown;
    axis.page = std::max(0, client - (otherShown ? otherBar : 0));
    axis.last = std::max(0, range - axis.page);
    // A bar that does not show has nothing past 0.
    axis.position = std::clamp(position, 0, axis.last);
    return axis;
}

} // namespace

ScrollBars layOutScrollBars(Size range, Size client, Size bar, Point position)
{
    // Each bar that shows takes its thickness from the other's side; a bar the range calls
    // for in the whole client area stays, so this settles at once.
    bool horizontal = range.width > client.width;
    bool vertical = range.height > client.height;
    if (horizontal && !vertical)
        vertical = range.height > client.height - bar.height;
    else if (vertical && !horizontal)
        horizontal = range.width > client.width - bar.width;
    return {layOutAxis(horizontal, range.width, client.width, bar.width, vertical, position.x),
        layOutAxis(vertical, range.height, client.height, bar.height, horizontal, position.y)};
}

} // namespace toolkit
