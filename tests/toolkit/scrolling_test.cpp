// How far a form's contents scroll, and which bars show for it: the arithmetic every layer
// shares, with sizes worked out by hand for a client area of 100 x 80 and bars 17 thick.
#include "toolkit/scrolling.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using toolkit::Bounds;
using toolkit::Size;

TEST(ScrollRange, ReachesTheFurthestEdgesAndKeepsTheFreeSpaceBeforeThem)
{
    struct Case {
        const char *name = "";
        std::vector<Bounds> controls{};
        int width = 0;
        int height = 0;
    };
    const Case cases[] = {
        {"nothing to scroll", {}, 0, 0},
        {"space left of and above one control", {{10, 20, 5, 5}}, 15, 25},
        // The window's: the picture, the label and the grid's last tile.
        {"the label reaches right, the grid down",
            {{128, 24, 92, 60}, {128, 88, 96, 13}, {23, 22, 23, 22}, {92, 88, 23, 22}}, 224, 110},
        {"the edges of different controls", {{0, 100, 10, 10}, {200, 0, 10, 10}}, 210, 110},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Size range = toolkit::scrollRange(c.controls);
        EXPECT_EQ(range.width, c.width);
        EXPECT_EQ(range.height, c.height);
    }
}

TEST(ScrollBars, ShowWhileTheRangeExceedsWhatIsLeftBesideTheOtherBar)
{
    struct Case {
        const char *name = "";
        Size range{};
        bool horizontal = false;
        bool vertical = false;
        int pageWidth = 0;
        int pageHeight = 0;
        int lastX = 0;
        int lastY = 0;
    };
    const Case cases[] = {
        {"all in view", {50, 50}, false, false, 100, 80, 0, 0},
        {"exactly the client area", {100, 80}, false, false, 100, 80, 0, 0},
        {"too wide, low enough beside the bar", {150, 63}, true, false, 100, 63, 50, 0},
        {"too wide, and then too high beside the bar", {150, 64}, true, true, 83, 63, 67, 1},
        {"too high, narrow enough beside the bar", {83, 100}, false, true, 83, 80, 0, 20},
        {"too high, and then too wide beside the bar", {84, 100}, true, true, 83, 63, 1, 37},
        {"one pixel too high", {100, 81}, true, true, 83, 63, 17, 18},
        {"both too large", {224, 110}, true, true, 83, 63, 141, 47},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const toolkit::ScrollBars bars
            = toolkit::layOutScrollBars(c.range, {100, 80}, {17, 17}, {0, 0});
        EXPECT_EQ(bars.horizontal.shown, c.horizontal);
        EXPECT_EQ(bars.vertical.shown, c.vertical);
        EXPECT_EQ(bars.horizontal.page, c.pageWidth);
        EXPECT_EQ(bars.vertical.page, c.pageHeight);
        EXPECT_EQ(bars.horizontal.last, c.lastX);
        EXPECT_EQ(bars.vertical.last, c.lastY);
    }
}

TEST(ScrollBars, BarsOfDifferentThicknessEachTakeTheirOwnSide)
{
    // A vertical bar 20 wide, a horizontal one 10 high.
    struct Case {
        const char *name = "";
        Size range{};
        bool horizontal = false;
        bool vertical = false;
    };
    const Case cases[] = {
        {"too wide, low enough above the horizontal bar", {150, 70}, true, false},
        {"too wide, too high above the horizontal bar", {150, 71}, true, true},
        {"too high, narrow enough beside the vertical bar", {80, 100}, false, true},
        {"too high, too wide beside the vertical bar", {81, 100}, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const toolkit::ScrollBars bars
            = toolkit::layOutScrollBars(c.range, {100, 80}, {20, 10}, {});
        EXPECT_EQ(bars.horizontal.shown, c.horizontal);
        EXPECT_EQ(bars.vertical.shown, c.vertical);
        if (c.horizontal && c.vertical) {
            EXPECT_EQ(bars.horizontal.page, 80);
            EXPECT_EQ(bars.vertical.page, 70);
        }
    }
}

TEST(ScrollBars, KeepThePositionWithinTheRangeAndAtTheOriginWithoutABar)
{
    struct Case {
        const char *name = "";
        Size range{};
        toolkit::Point position{};
        int x = 0;
        int y = 0;
    };
    const Case cases[] = {
        {"within", {224, 110}, {30, 20}, 30, 20},
        {"past the end", {224, 110}, {500, 500}, 141, 47},
        {"before the start", {224, 110}, {-5, -1}, 0, 0},
        {"no vertical bar", {150, 50}, {30, 30}, 30, 0},
        {"no bar at all (the window enlarged)", {50, 50}, {30, 30}, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const toolkit::ScrollBars bars
            = toolkit::layOutScrollBars(c.range, {100, 80}, {17, 17}, c.position);
        EXPECT_EQ(bars.horizontal.position, c.x);
        EXPECT_EQ(bars.vertical.position, c.y);
    }
}

} // namespace
