"""Under a tiling window manager (i3), which lays out every window in a tile, floats dialogs and
announces no frames: the window keeps the place and size of its tile, as every window there
does, and the congratulation box, floated, is centred by its frame."""

import unittest

from desktop import Desktop, wait_for
from player import SOLVED, Game

desktop = Desktop(wm="i3")
setUpModule, tearDownModule = desktop.__enter__, desktop.close

SCREEN_CENTRE = (512, 384)


class Tiling(unittest.TestCase):
    def test_the_window_keeps_its_tile_and_the_box_is_centred_by_its_frame(self):
        with Game(desktop) as game:
            tile = wait_for(lambda: (outer := game.outer_geometry()).width > 500 and outer,
                            what="the window laid out in its tile")
            game.play_to_the_win()
            # A whole game later the window still has its tile: the layout is the window
            # manager's, and the program never took the window back from it.
            self.assertEqual(game.outer_geometry(), tile)
            self.assertEqual(game.captions(), SOLVED)
            box_window = wait_for(game.box_window, what="the box's window")
            outer = game.settled_centred_geometry(box_window)
            centre = (outer.x + outer.width / 2, outer.y + outer.height / 2)
            self.assertLessEqual(abs(centre[0] - SCREEN_CENTRE[0]), 2, outer)
            self.assertLessEqual(abs(centre[1] - SCREEN_CENTRE[1]), 2, outer)
            self.assertNotEqual(game.frame_extents(box_window), [0, 0, 0, 0])
            game.screenshot("box-i3.png", outer)


if __name__ == "__main__":
    unittest.main()
