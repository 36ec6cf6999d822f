"""Under a tiling window manager (i3), which floats dialogs and announces no frames: a window
that a window rule has placed stays where the rule put it, and the congratulation box, floated,
is centred by its frame as the screen shows it.

i3 refuses every move and resize of a tiled window, so a window in its tile would stay there
whatever the program did; the window is floated by a rule here, which also moves it, and i3
then moves it wherever the program asks: a program taking it back from the rule would show."""

import unittest

from desktop import Desktop, wait_for
from player import SOLVED, Game, assert_centred

# The rule's place for the window's frame, away from the design's and from the screen's middle.
RULED = (40, 50)
desktop = Desktop(wm="i3", wm_rules=(
    '\nfor_window [title="^pelmaro_ostrev"] floating enable, move position %d px %d px\n'
    % RULED))
setUpModule, tearDownModule = desktop.__enter__, desktop.close


class Tiling(unittest.TestCase):
    def test_the_window_stays_where_a_rule_put_it_and_the_box_is_centred_by_its_frame(self):
        with Game(desktop) as game:
            placed = wait_for(lambda: (outer := game.outer_geometry())
                              and (outer.x, outer.y) == RULED and outer,
                              what="the window where the rule puts it")
            game.play_to_the_win()
            # A whole game later the window is still where the rule put it: the program never
            # took it back.
            self.assertEqual(game.outer_geometry(), placed)
            self.assertEqual(game.captions(), SOLVED)
            box_window = wait_for(game.box_window, what="the box's window")
            outer = assert_centred(self, game, box_window)
            game.assert_first_shown_in_place(self, box_window)
            game.screenshot("box-i3.png", outer)


if __name__ == "__main__":
    unittest.main()
