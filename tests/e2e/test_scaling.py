"""The window on scaled screens, as Qt scales it from the X server's Xft.dpi: the same window
at 1, 1.25, 1.5 and 2, at its place and size scaled, its box centred, drawn on whole screen
pixels: the line under the menu bar runs across the window, the tiles touch without a gap or an
overlap, and every tile's bevel is whole."""

import subprocess
import unittest

from desktop import Desktop, settled, wait_for
from player import BOTH_BARS, DESIGNED, Game, Picture, assert_centred, nearest, scaled

desktop = Desktop()
setUpModule, tearDownModule = desktop.__enter__, desktop.close

# Screen scale: the Xft.dpi that asks for it.
SCALES = {1: 96, 1.25: 120, 1.5: 144, 2: 192}

LIGHT = (0xFF, 0xFF, 0xFF)
FACE = (0xD4, 0xD0, 0xC8)
DARK = (0x80, 0x80, 0x80)
SHADOW = (0x40, 0x40, 0x40)


class Scales(unittest.TestCase):
    def set_scale(self, dpi):
        subprocess.run(["xrdb", "-merge"], input=f"Xft.dpi: {dpi}\n", text=True,
                       env=desktop.env, check=True)

    def tearDown(self):
        self.set_scale(96)

    @staticmethod
    def near(outer, expected):
        """The place and the size of `outer` each within a screen pixel of `expected`'s: the
        window's pixels are whole and the frame's are the screen's, so at a scale other than 1
        an edge of the frame may fall between two of the window's pixels."""
        return all(abs(got - wanted) <= 1 for got, wanted in zip(
            (outer.x, outer.y, outer.width, outer.height),
            (expected.x, expected.y, expected.width, expected.height)))

    def test_placed_by_its_frame_at_every_scale_and_its_box_centred(self):
        for scale, dpi in SCALES.items():
            with self.subTest(scale=scale):
                self.set_scale(dpi)
                with Game(desktop, scale=scale) as game:
                    expected = scaled(DESIGNED, scale)
                    outer = game._settled(lambda outer: self.near(outer, expected), None)
                    self.assertTrue(self.near(outer, expected), f"{outer}, not {expected}")
                    self.assertEqual(game.settled_scroll_bars(BOTH_BARS), BOTH_BARS)
                    if scale != 2:
                        continue
                    game.play_to_the_win()
                    # Twice the size, the window lies beside the box on the lines through the
                    # box's middle, where the screen would be read: the box's frame is the
                    # one the window manager announces.
                    box = wait_for(game.box_window, what="the box's window")
                    assert_centred(self, game, box, read=game.outer_geometry)

    def test_the_window_is_the_same_at_every_scale_on_whole_screen_pixels(self):
        for scale, dpi in SCALES.items():
            with self.subTest(scale=scale):
                self.set_scale(dpi)
                with Game(desktop) as game:
                    # Large enough for everything at every scale: no scroll bars.
                    game.xdotool("windowsize", "--sync", int(game.window, 16), 600, 400)
                    wait_for(lambda: not game.scroll_bars(), what="the bars to go")
                    client = game.client_geometry()
                    # The window is drawn anew a moment after the bars go: the screen is read
                    # until it shows the lines whole, and the last reading is the one judged.
                    picture = settled(
                        lambda: Picture(game.screenshot(f"scale-{scale}.png", client)),
                        lambda picture: self.lines_whole(picture, scale),
                        what="the window drawn without its bars")
                    self.check_lines(picture, scale)

    def lines_whole(self, picture, scale):
        try:
            self.check_lines(picture, scale)
        except AssertionError:
            return False
        return True

    def check_lines(self, picture, scale):
        line = max(1, nearest(scale))

        # The line under the menu bar: rows of the dark colour across the whole window.
        rows = [y for y in range(picture.height)
                if picture.region(0, y, picture.width, y + 1) == {DARK}]
        self.assertTrue(rows, "no line across the window")
        self.assertEqual(rows, list(range(rows[0], rows[0] + line)), "the line is not whole")
        menu_end = rows[-1] + 1
        [menu_bar] = [h for h in range(10, 100) if nearest(h * scale) == menu_end]

        # Each tile, where Qt puts it: its edges in the window's coordinates, each rounded to
        # the nearest screen pixel, so that neighbours share their edges.
        for index in range(1, 17):
            column, row = (index - 1) % 4 + 1, (index - 1) // 4 + 1
            x0, x1 = nearest(23 * column * scale), nearest(23 * (column + 1) * scale)
            y0 = nearest((menu_bar + 22 * row) * scale)
            y1 = nearest((menu_bar + 22 * (row + 1)) * scale)
            where = f"tile {index} at {scale}: ({x0}, {y0})–({x1}, {y1})"
            for depth, (top_left, bottom_right) in enumerate(((LIGHT, SHADOW), (FACE, DARK))):
                a0, b0 = x0 + depth * line, y0 + depth * line
                a1, b1 = x1 - depth * line, y1 - depth * line
                self.assertEqual(picture.region(a0, b1 - line, a1, b1), {bottom_right}, where)
                self.assertEqual(picture.region(a1 - line, b0, a1, b1), {bottom_right}, where)
                self.assertEqual(picture.region(a0, b0, a1 - line, b0 + line), {top_left}, where)
                self.assertEqual(picture.region(a0, b0, a0 + line, b1 - line), {top_left}, where)
        # And around the grid, the form's own face: nothing spills over its edges.
        grid = (nearest(23 * scale), nearest((menu_bar + 22) * scale),
                nearest(115 * scale), nearest((menu_bar + 110) * scale))
        self.assertEqual(picture.region(grid[0] - 1, grid[1], grid[0], grid[3]), {FACE})
        self.assertEqual(picture.region(grid[2], grid[1], grid[2] + 1, grid[3]), {FACE})
        self.assertEqual(picture.region(grid[0], grid[1] - 1, grid[2], grid[1]), {FACE})
        self.assertEqual(picture.region(grid[0], grid[3], grid[2], grid[3] + 1), {FACE})


if __name__ == "__main__":
    unittest.main()
