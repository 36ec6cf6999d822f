"""What the player sees under the pointer, and the scroll bars that bring the rest into view."""

import os
import subprocess
import unittest

from winplay import (STARTUP, TILE, Picture, Rect, SessionCase, bounds, caption_pixels, inset,
                     predict, rect_of, settled, shown_captions)

# The picture as the program's sources hold it.
PICTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets",
                       "picture.jpg")
# How far, on average over its channels, a pixel on the screen may be from the same pixel
# decoded here: JPEG decoders round differently, a face or another picture is far off.
PICTURE_TOLERANCE = 8


def picture_pixels():
    """The picture's pixels as ImageMagick decodes the file, row by row."""
    decoded = Picture(subprocess.run(["/usr/bin/convert", PICTURE, "-depth", "8", "ppm:-"],
                                     check=True, capture_output=True).stdout)
    return decoded.crop(Rect(0, 0, decoded.width, decoded.height))


def difference(shown, expected):
    """The mean difference per channel between two pictures of the same size."""
    return (sum(abs(a - b) for p, q in zip(shown, expected) for a, b in zip(p, q))
            / (3 * len(expected)))


class PressTest(SessionCase):
    def caption_while(self, game, reading, index, accept, what):
        """Tile `index`'s caption pixels, read from the screen until `accept` takes them."""
        return settled(lambda: caption_pixels(self.session.screen(), reading, index), accept,
                       what=what)

    def test_held_tile_is_drawn_pressed_and_only_a_release_over_it_clicks(self):
        game = self.game()
        reading = game.enlarge()
        self.assertEqual(reading.board(), STARTUP)
        raised = self.caption_while(game, reading, 15, bool, "the caption of 15")
        self.assertTrue(raised, "no caption drawn on 15")
        centre = reading.place(15).centre

        self.session.xdotool("mousemove", *centre, "mousedown", 1)
        pressed = self.caption_while(game, reading, 15, lambda p: p != raised, "the press")
        self.assertEqual(bounds(pressed), bounds(raised).translated(1, 1),
                         "the caption of a pressed tile, one pixel right and down")
        self.assertEqual(pressed, {(x + 1, y + 1) for x, y in raised})

        # Off the tile, still held: drawn raised again; let go there, no click.
        away = reading.place(1).centre
        self.session.xdotool("mousemove", away[0], away[1] - TILE[1])
        self.assertEqual(self.caption_while(game, reading, 15, lambda p: p == raised,
                                            "the tile to rise"), raised)
        self.session.xdotool("mouseup", 1)
        # 12 slides only where 15 has not: the empty place is still at 16.
        game.play_all([12])
        board = self.assertBoardAfter(game, STARTUP, predict(STARTUP, 12),
                                      "a release off 15, then a click on 12").board()

        # Held over 8 (now above the empty place) and let go over it: one click.
        reading = game.read()
        raised = self.caption_while(game, reading, 8, bool, "the caption of 8")
        self.session.xdotool("mousemove", *reading.place(8).centre, "mousedown", 1)
        pressed = self.caption_while(game, reading, 8, lambda p: p != raised, "the press on 8")
        self.assertEqual(pressed, {(x + 1, y + 1) for x, y in raised}, "8 drawn pressed")
        self.assertEqual(game.read().board(), board, "a tile that slid while held")
        self.session.xdotool("mouseup", 1)
        self.assertBoardAfter(game, board, predict(board, 8), "a release over 8")

    def look(self, reading, index):
        """Tile `index` as the screen shows it: its pixels, and whether it shows a caption."""
        shown = self.session.screen()
        return shown.crop(reading.place(index)), bool(caption_pixels(shown, reading, index))

    def test_the_second_press_of_a_double_click_is_a_press_of_its_own(self):
        game = self.game()
        reading = game.enlarge()
        # The empty place as it looks raised, before anything is pressed.
        raised, _ = settled(lambda: self.look(reading, 16), lambda look: not look[1],
                            what="the empty place")
        # A click on 15, which slides it and leaves the empty place under the pointer, and a
        # second press at once, held: a double click's. It draws the empty place pressed.
        self.session.xdotool("mousemove", *reading.place(15).centre, "click", "--delay", 0, 1,
                             "mousedown", 1)
        once = predict(STARTUP, 15)
        game.wait(lambda r: r.board() == once, what="the click to slide 15")
        held = settled(lambda: self.look(reading, 15), lambda look: look == (look[0], False)
                       and look[0] != raised, what="the second press to show")
        self.assertFalse(held[1], "a caption on the empty place")
        self.assertNotEqual(held[0], raised, "the double click's second press drew no press")
        self.session.xdotool("mouseup", 1)
        released = settled(lambda: self.look(reading, 15), lambda look: look[0] == raised,
                           what="the release")
        self.assertEqual(released[0], raised, "the empty place after the release")
        # It clicked the empty place, which moves nothing: 11, above it, then slides.
        game.play_all([11])
        self.assertBoardAfter(game, once, predict(once, 11), "a double click, then 11")


class CaptionColourTest(SessionCase):
    """The tiles take the window's font, whose colour is the window's text colour; the system's
    colour for text on buttons is another, here told apart."""

    COLOURS = r"HKCU\Control Panel\Colors"
    WINDOW_TEXT, BUTTON_TEXT = (0, 255, 255), (255, 255, 0)
    REGISTRY = ((COLOURS, "WindowText", "REG_SZ", "0 255 255"),
                (COLOURS, "ButtonText", "REG_SZ", "255 255 0"))

    def test_captions_are_drawn_in_the_window_text_colour(self):
        game = self.game()
        reading = game.read()
        face = inset(reading.place(1), 3)

        def caption():
            screen = self.session.screen()
            return {screen(x, y) for x, y in screen.text(face)}
        # Cyan keeps its red lowest, yellow its blue, whatever a text's edges blend with.
        shown = settled(caption, bool, what="the caption of tile 1")
        self.assertIn(self.WINDOW_TEXT, shown, "no pixel of the caption in the window's text colour")
        self.assertEqual([c for c in shown if c[2] < c[0]], [], "the caption in the buttons' colour")


class ScrollTest(SessionCase):
    def scroll(self, game, bar, forward=True):
        """Clicks a scroll bar's arrow and waits for the contents to scroll."""
        reading = game.read()
        before = reading.scrolled()
        game.click_at(*reading.bar_arrow(bar, forward))
        return game.wait(lambda r: r.board() and r.scrolled() != before,
                         what=f"the {bar} bar to scroll")

    def scroll_until(self, game, bar, done):
        """Clicks the bar's far arrow until `done` takes the reading; returns that reading."""
        reading = game.read()
        for _ in range(100):
            if done(reading):
                return reading
            reading = self.scroll(game, bar)
        raise AssertionError(f"{bar} never got there")

    def label(self, reading):
        found = [c for c in reading.main["children"] if c["text"] == "www.example.com"]
        self.assertEqual(len(found), 1, "the label")
        return rect_of(found[0]["rect"])

    def assertTilesInPlace(self, reading, what):
        # board() finds every tile only where the scroll positions put it.
        self.assertEqual(reading.board(), STARTUP, what)

    def test_bars_bring_the_bottom_row_and_the_label_into_view(self):
        game = self.game()
        reading = game.read()
        self.assertEqual(reading.bars(), {"hscroll": True, "vscroll": True})
        self.assertFalse(reading.view().contains(reading.place(16)), "all shown already")
        self.assertFalse(reading.view().contains(self.label(reading)), "the label shown already")

        reading = self.scroll_until(game, "vscroll",
                                    lambda r: r.view().bottom >= r.place(16).bottom)
        self.assertTilesInPlace(reading, "after scrolling down")
        self.assertLessEqual(reading.view().bottom - reading.place(16).bottom, 1,
                             "the grid's bottom at the view's bottom")
        down = reading.scrolled()[1]

        # Across to where the contents end: the label's right edge or the picture's,
        # whichever the fonts put further.
        reading = self.scroll_until(game, "hscroll",
                                    lambda r: r.view().right >= r.far_edges()[0])
        self.assertTilesInPlace(reading, "after scrolling right")
        label = self.label(reading)
        self.assertLessEqual(reading.view().right - reading.far_edges()[0], 1,
                             "the contents' right edge at the view's right")
        self.assertTrue(reading.view().contains(label), (label, reading.view()))
        # Still scrolled down: the bottom row's band is in view.
        view, bottom_row = reading.view(), reading.place(16)
        self.assertTrue(view.y <= bottom_row.y and bottom_row.bottom <= view.bottom,
                        (view, bottom_row))
        self.assertEqual(reading.scrolled()[1], down, "scrolling across moved down")
        board = reading.board()
        shown = settled(lambda: shown_captions(self.session.screen(), reading),
                        lambda s: s and s == {i: bool(board[i - 1]) for i in s},
                        what="the scrolled tiles on the screen")
        self.assertEqual(shown, {i: bool(board[i - 1]) for i in shown})

        # At the ends, the arrows scroll no further: one more click on each, then one back
        # up, which is seen, and leaves the rest where it was.
        across = reading.scrolled()[0]
        game.click_at(*reading.bar_arrow("vscroll", True))
        game.click_at(*reading.bar_arrow("hscroll", True))
        reading = self.scroll(game, "vscroll", forward=False)
        self.assertEqual(reading.scrolled()[0], across, "scrolled across past the end")
        self.assertLess(reading.scrolled()[1], down)
        self.assertTilesInPlace(reading, "after scrolling back up")

        # A window big enough for all: no bars, and everything back at its unscrolled place.
        reading = game.enlarge()
        self.assertEqual(reading.bars(), {"hscroll": False, "vscroll": False})
        client = reading.view()
        self.assertEqual(reading.scrolled(), (0, 0))
        self.assertTilesInPlace(reading, "in the enlarged window")
        label = self.label(reading)
        self.assertEqual((label.x, label.y), (client.x + 128, client.y + 88))
        picture = [c for c in reading.main["children"]
                   if rect_of(c["rect"]).width == 92 and rect_of(c["rect"]).height == 60]
        place = Rect(client.x + 128, client.y + 24, 92, 60)
        self.assertEqual([rect_of(p["rect"]) for p in picture], [place], "the picture")
        # Out of view when the game started, it shows now that it is in view.
        expected = picture_pixels()
        shown = settled(lambda: self.session.screen().crop(place),
                        lambda pixels: difference(pixels, expected) <= PICTURE_TOLERANCE,
                        what="the picture on the screen")
        self.assertLessEqual(difference(shown, expected), PICTURE_TOLERANCE, "the picture")


if __name__ == "__main__":
    unittest.main()
