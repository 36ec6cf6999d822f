"""What the player sees under the pointer, and the scroll bars that bring the rest into view."""

import unittest

from winplay import (STARTUP, TILE, Rect, SessionCase, bounds, caption_pixels, predict, rect_of,
                     settled, shown_captions)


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
        self.caption_while(game, reading, 8, lambda p: p != raised, "the press on 8")
        self.assertEqual(game.read().board(), board, "a tile that slid while held")
        self.session.xdotool("mouseup", 1)
        self.assertBoardAfter(game, board, predict(board, 8), "a release over 8")

    def test_each_press_of_a_double_click_is_a_click(self):
        game = self.game()
        reading = game.enlarge()
        # Twice on 15: there and back, so 12, above the empty place, then slides. A second
        # press taken for no click would leave 15 moved, and 12 could not slide.
        self.session.xdotool("mousemove", *reading.place(15).centre,
                             "click", "--repeat", 2, "--delay", 60, 1)
        game.play_all([12])
        board = self.assertBoardAfter(game, STARTUP, predict(STARTUP, 12),
                                      "a double click on 15, then a click on 12").board()
        # Three times on 11, beside the empty place now: moved, its second press a click too.
        self.session.xdotool("mousemove", *reading.place(11).centre,
                             "click", "--repeat", 3, "--delay", 60, 1)
        self.assertBoardAfter(game, board, predict(board, 11), "three clicks on 11")


class ScrollTest(SessionCase):
    def arrow(self, bar_rect, vertical, forward):
        """The centre of a scroll bar's arrow button: as long as the bar is wide."""
        if vertical:
            size = bar_rect.width
            y = bar_rect.bottom - size // 2 - 1 if forward else bar_rect.y + size // 2
            return bar_rect.x + size // 2, y
        size = bar_rect.height
        x = bar_rect.right - size // 2 - 1 if forward else bar_rect.x + size // 2
        return x, bar_rect.y + size // 2

    def scroll_to_end(self, game, bar):
        """Clicks the bar's far arrow until it goes no further; returns the last reading."""
        reading = game.read()
        for _ in range(100):
            info = reading.contents()[bar]
            if info["pos"] >= info["max"] - info["page"] + 1:
                return reading
            place = rect_of(info["rect"])
            game.click_at(*self.arrow(place, bar == "vscroll", True))
            before = info["pos"]
            reading = game.wait(lambda r, before=before: r.contents()[bar]["pos"] != before,
                                what=f"the {bar} bar to scroll")
        raise AssertionError(f"{bar} never reached its end")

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
        view = reading.view()
        self.assertFalse(view.contains(reading.place(16)), "the bottom right tile already shown")
        self.assertFalse(view.contains(self.label(reading)), "the label already shown")

        reading = self.scroll_to_end(game, "vscroll")
        self.assertTilesInPlace(reading, "after scrolling down")
        for index in (13, 14, 15):
            if reading.view().contains(reading.place(index)):
                break
        else:
            self.fail("no tile of the bottom row wholly in view")
        self.assertLessEqual(abs(reading.view().bottom - reading.place(16).bottom), 1,
                             "the grid's bottom at the view's bottom")

        reading = self.scroll_to_end(game, "hscroll")
        self.assertTilesInPlace(reading, "after scrolling right")
        label = self.label(reading)
        self.assertTrue(reading.view().contains(label), (label, reading.view()))
        self.assertLessEqual(abs(reading.view().right - label.right), 1,
                             "the label's right edge at the view's right")
        self.assertTrue(reading.view().contains(reading.place(16)))
        board = reading.board()
        shown = settled(lambda: shown_captions(self.session.screen(), reading),
                        lambda s: s and s == {i: bool(board[i - 1]) for i in s},
                        what="the scrolled tiles on the screen")
        self.assertEqual(shown, {i: bool(board[i - 1]) for i in shown})

        # The bars as scrolled, and then a window big enough for all: no bars, and everything
        # back at its unscrolled place.
        reading = game.enlarge()
        contents = reading.contents()
        self.assertFalse(contents["hscroll"]["shown"], contents["hscroll"])
        self.assertFalse(contents["vscroll"]["shown"], contents["vscroll"])
        client = reading.view()
        self.assertEqual(reading.origin(), (client.x, client.y))
        self.assertTilesInPlace(reading, "in the enlarged window")
        label = self.label(reading)
        self.assertEqual((label.x, label.y), (client.x + 128, client.y + 88))
        picture = [c for c in reading.main["children"]
                   if rect_of(c["rect"]).width == 92 and rect_of(c["rect"]).height == 60]
        self.assertEqual([rect_of(p["rect"]) for p in picture],
                         [Rect(client.x + 128, client.y + 24, 92, 60)], "the picture")


if __name__ == "__main__":
    unittest.main()
