"""Thousands of real clicks on the real window, each checked against an independent model."""

import os
import random
import unittest

from desktop import Desktop, settled, wait_for
from player import STARTUP, Game, board_breach, predict

CLICKS = int(os.environ.get("PELMARO_STRESS_CLICKS", "2000"))


class RandomPlay(unittest.TestCase):
    def test_random_real_clicks_follow_the_rules(self):
        pick = random.Random(2026)
        with Desktop() as desktop, Game(desktop) as game:
            expected = list(STARTUP)
            slides = 0
            for step in range(CLICKS):
                hole = expected.index("") + 1
                if pick.random() < 0.5:  # half the clicks go beside the hole
                    index = pick.choice([i for i in (hole - 4, hole + 4, hole - 1, hole + 1)
                                         if 1 <= i <= 16])
                else:
                    index = pick.randint(1, 16)
                after = predict(expected, index)
                game.click_tile(index)
                if after != expected:
                    slides += 1
                    seen = settled(game.captions, lambda captions: captions == after,
                                   what=f"click {step} on tile {index}")
                    self.assertEqual(seen, after, f"click {step} on tile {index}")
                    self.assertEqual(board_breach(seen), "", f"click {step} on tile {index}")
                expected = after
                self.assertIsNone(game.message_box())
            # One more click, beside the hole: the program takes clicks in order, so once this
            # one has slid its tile, every click before it has had its effect, and a click that
            # should have done nothing but did would show here.
            hole = expected.index("") + 1
            index = hole + 1 if hole % 4 else hole - 1
            expected = predict(expected, index)
            game.click_tile(index)
            wait_for(lambda: game.captions() == expected, timeout=5, what="the last click")
            print(f"{CLICKS} real clicks, {slides} slides, every one as predicted")
            game.keys("alt+F4")
            self.assertEqual(game.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
