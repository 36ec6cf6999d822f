"""The game's page played with a finger, in one real browser (PELMARO_BROWSER) started once for
all these cases on a private desktop; the page is loaded afresh before each.

The touches come in through the browser's own input handling, as a touch screen's do: Chromium
takes them from its DevTools protocol (Input.dispatchTouchEvent), Firefox from Marionette's
WebDriver actions of a "touch" pointer. The page is read as in the mouse's cases: through the
accessibility tree and from the screen."""

import os
import shutil
import tempfile
import unittest

from browser import DESIGNED, PAGE, Browser, file_url
from desktop import Desktop, settled, wait_for
from game_page import Player
from player import SOLVED, STARTUP, board_breach, predict

desktop = Desktop()
run = {}


def setUpModule():
    desktop.__enter__()
    try:
        folder = tempfile.mkdtemp(prefix="pages-", dir=desktop.dir)
        shutil.copyfile(PAGE, os.path.join(folder, "pelmaro.html"))
        run["browser"] = Browser(desktop, file_url(os.path.join(folder, "pelmaro.html")),
                                 touch=True)
        run["player"] = Player(run["browser"])
        run["fresh"] = True
        wait_for(run["browser"]._document_ready, timeout=60, what="the page's sixteen tiles")
        run["player"].settled_outer(DESIGNED)
    except BaseException:
        tearDownModule()
        raise


def tearDownModule():
    if "browser" in run:
        run.pop("browser").close()
    desktop.close()


class TouchCase(unittest.TestCase):
    """Each case begins on the page as it opens, with the window maximised by a tap on its
    maximise box, so that every tile is in view."""

    def setUp(self):
        self.b, self.p = run["browser"], run["player"]
        if run["fresh"]:
            run["fresh"] = False
        else:
            self.b.reload()
        self.assertEqual(self.b.captions(), STARTUP, "the page as it opens")
        self.assertEqual(self.p.settled_outer(DESIGNED), DESIGNED, "the window as it opens")
        self.b.tap(self.p.frame_button("Maximise"))
        wait_for(lambda: self.b.button("Restore", root=self.b.window()),
                 what='a tap on the maximise box to make it "Restore"')
        self.b.fresh()


class Taps(TouchCase):
    # (tile, whether it slides, how it is pressed), one after another from the start-up board:
    # each press that slides proves that those before it which must do nothing did nothing
    # (the page takes them in order), and the table ends with one. The mouse's clicks among
    # the taps: a page that takes a finger still takes the mouse.
    SEQUENCE = [
        (1, False, "tap"), (11, False, "tap"), (16, False, "tap"),  # far, diagonal, the hole
        (12, True, "tap"), (16, True, "tap"),  # above the empty place, then back down
        (15, True, "tap"), (14, True, "click"), (13, True, "tap"),  # along the bottom row
        (12, False, "tap"),  # the end of row 3 beside the start of row 4
        (9, True, "tap"), (4, False, "click"), (5, True, "tap"),
    ]

    def test_a_table_of_taps_that_slide_and_taps_that_do_not(self):
        expected = list(STARTUP)
        for index, slides, how in self.SEQUENCE:
            before, expected = expected, predict(expected, index)
            self.assertEqual(expected != before, slides, f"table row for tile {index}")
            board = self.p.play(index, touch=how == "tap")
            self.assertEqual(board, expected, f"after a {how} on tile {index}")
            self.assertEqual(board_breach(board), "", f"after a {how} on tile {index}")
        self.assertIsNone(self.b.dialog())
        self.assertEqual(self.b.focused(), [], "no tapped tile holds the focus")


class Held(TouchCase):
    def test_a_finger_held_on_a_tile_presses_it_in_and_lifted_elsewhere_does_nothing(self):
        """While a finger rests on a tile its caption is drawn one pixel right and down, as
        under the mouse's held button; slid off the tile, the tile comes back up, and lifted
        there, nothing slides. Both tiles, the one touched (12) and the one the finger is
        lifted from (15), lie beside the empty place: a click given to either would slide it."""
        self.b.rest_pointer()
        place = self.p.tile_place(12)
        up = self.b.picture()
        (x, y), (x1, y1) = place.centre, self.p.tile_place(15).centre
        self.b.touch_down(x, y)
        try:
            pressed = settled(lambda: self.p.caption_shift(up, self.b.picture(), place),
                              lambda found: found == (1, 1), what="the tile to look pressed")
            for step in range(1, 7):
                self.b.touch_move(x + (x1 - x) * step // 6, y + (y1 - y) * step // 6)
            released = settled(lambda: self.p.caption_shift(up, self.b.picture(), place),
                               lambda found: found == (0, 0), what="the tile to come back up")
        finally:
            self.b.touch_up()
        self.assertEqual(self.p.play(15, touch=True), predict(STARTUP, 15),
                         "the tap after the finger was lifted from tile 15, taken in order")
        self.assertEqual(pressed, (1, 1), "the caption while the finger is down")
        self.assertEqual(released, (0, 0), "the caption once the finger has left the tile")


class Menu(TouchCase):
    def test_meni_then_nova_igra_tapped_deal_anew(self):
        before = self.p.play(12, touch=True)
        self.b.tap(wait_for(lambda: self.b.menu_entry("Meni"), what='"Meni"'))
        self.b.tap(wait_for(lambda: self.b.menu_entry("Nova igra"),
                            what='a tap on "Meni" to show "Nova igra"'))
        wait_for(lambda: self.b.captions() != before, what="a new deal")
        captions = self.b.captions()
        self.assertEqual(board_breach(captions), "")
        self.assertEqual(captions[15], "", "tile 16 is empty after a new deal")
        self.assertIsNone(self.b.menu_entry("Nova igra"), "the menu closed")


class Winning(TouchCase):
    def test_the_win_by_taps_and_the_box_closed_by_a_tap_on_ok(self):
        # Where tile 12 lies, read while the tree tells it: the box leaves the window out.
        twelve = self.p.tile_place(12).centre
        box = self.p.play_to_the_win(touch=True)
        # While it is open a tap on the window does nothing: not on a tile that would slide.
        self.b.tap_at(*twelve)
        ok = wait_for(lambda: self.b.button("OK", root=box), what="the box's OK")
        self.b.tap(ok)
        self.p.wait_no_box("a tap on OK")
        self.assertEqual(self.b.captions(), SOLVED, "the board under the box")
        broken = self.p.play(12, touch=True)
        self.assertEqual(broken, predict(SOLVED, 12), "a tap once the box has gone")


if __name__ == "__main__":
    unittest.main()
