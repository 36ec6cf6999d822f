"""The page at device pixel ratios 1.25, 1.5 and 2 (Chromium's forced scale factor, Firefox's
devPixelsPerPx), one browser start each, against ratio 1: the window at its place in CSS
pixels, the tiles 23 x 22 CSS pixels, and every edge drawn on whole device pixels, in the
colours it has at ratio 1 (a blurred or half-covered pixel would be a colour of its own)."""

import math
import unittest

from browser import DESIGNED, PAGE, TILE, Browser, file_url
from desktop import Desktop, settled, wait_for
from game_page import Player

RATIOS = (1.25, 1.5, 2)


def profiles(browser, player):
    """The colours along the lines that cross edges: down through tiles 2 and 6 three CSS
    pixels in from their left edge (the tiles' borders, away from their captions), and across
    the window's left frame edge halfway down, from ten CSS pixels out to ten in."""
    picture = browser.picture()
    s = browser.scale
    place = player.tile_place(2)
    x = place.x + math.ceil(3 * s)
    down = [picture(x, y) for y in range(place.y - 2, place.y + 2 * place.height + 2)]
    outer = browser.outer_on_screen(picture)
    y = outer.y + outer.height // 2
    across = [picture(x, y) for x in range(outer.x - math.ceil(10 * s),
                                           outer.x + math.ceil(10 * s))]
    return down, across


def placed(outer, ratio):
    """Whether each edge of `outer` (CSS pixels) lies where it belongs to within a device pixel
    and a half: the document's own origin, as the accessibility tree gives it, is rounded to
    a device pixel."""
    return all(abs(got - wanted) * ratio <= 1.5 for got, wanted in zip(
        (outer.x, outer.y, outer.right, outer.bottom),
        (DESIGNED.x, DESIGNED.y, DESIGNED.right, DESIGNED.bottom)))


class Sharp(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.seen = {}
        # A screen large enough for the page at ratio 2 to show the window clear of the
        # taskbar strip.
        with Desktop(width=2048, height=1536) as desktop:
            for ratio in (1, *RATIOS):
                browser = Browser(desktop, file_url(PAGE), scale=ratio)
                try:
                    wait_for(browser._document_ready, timeout=60, what="the page's tiles")
                    player = Player(browser)
                    browser.rest_pointer()
                    outer = settled(player.outer, lambda rect: placed(rect, ratio),
                                    what="the window in place")
                    tiles = [browser.extents(tile) for tile in browser.tiles()]
                    cls.seen[ratio] = outer, tiles, profiles(browser, player)
                finally:
                    browser.close()

    def test_the_window_at_its_place_in_css_pixels(self):
        for ratio in RATIOS:
            with self.subTest(ratio=ratio):
                outer = self.seen[ratio][0]
                self.assertTrue(placed(outer, ratio), outer)

    def test_tiles_are_23_by_22_css_pixels(self):
        for ratio in RATIOS:
            with self.subTest(ratio=ratio):
                # The accessibility tree gives the device pixels a tile touches, each edge
                # rounded outwards.
                for index, tile in enumerate(self.seen[ratio][1], start=1):
                    self.assertLessEqual(abs(tile.width - TILE[0] * ratio), 1.5, f"tile {index}")
                    self.assertLessEqual(abs(tile.height - TILE[1] * ratio), 1.5, f"tile {index}")

    def test_edges_on_whole_device_pixels(self):
        down_1, across_1 = self.seen[1][2]
        for ratio in RATIOS:
            with self.subTest(ratio=ratio):
                down, across = self.seen[ratio][2]
                self.assertEqual(set(down) - set(down_1), set(), "down through tiles 2 and 6")
                self.assertEqual(set(across) - set(across_1), set(),
                                 "across the window's left edge")


if __name__ == "__main__":
    unittest.main()
