"""The window as it opens, and the board's rules played with real clicks and keys."""

import unittest

from winplay import (OPENED, STARTUP, TILE, SessionCase, predict, rect_of, settled,
                     shown_captions, x_windows_named)


class OpeningTest(SessionCase):
    def test_window_opens_where_and_as_laid_out(self):
        reading = self.game().read()
        main = reading.main
        self.assertEqual(rect_of(main["rect"]), OPENED)
        self.assertEqual(main["text"], "pelmaro_ostrev&dunmel")
        self.assertTrue(main["menu"], "no menu bar")
        # The X server shows it there too, at its whole outer size.
        self.assertEqual(x_windows_named(self.session, main["text"]), [OPENED])

    def test_tiles_stand_in_the_grid_with_the_start_up_arrangement(self):
        reading = self.game().read()
        # board() reads each index's caption from the one tile that stands at that index's
        # place, worked out from the client area and the scroll bars' positions.
        self.assertEqual(reading.board(), STARTUP)
        for tile in reading.tiles():
            self.assertEqual(rect_of(tile["rect"]).width, TILE[0], tile)
            self.assertEqual(rect_of(tile["rect"]).height, TILE[1], tile)

    def test_both_scroll_bars_show_while_the_contents_are_larger(self):
        reading = self.game().read()
        self.assertEqual(reading.bars(), {"hscroll": True, "vscroll": True})
        self.assertEqual(reading.scrolled(), (0, 0))
        contents = reading.contents()
        view = reading.view()
        for bar, size in (("hscroll", view.width), ("vscroll", view.height)):
            # Where another program may read the bars (Windows; not Wine): a page is a view.
            if contents[bar]["read"]:
                with self.subTest(bar=bar):
                    self.assertEqual(contents[bar]["page"], size, contents[bar])
                    self.assertEqual(contents[bar]["pos"], 0, contents[bar])

    def test_screen_shows_a_caption_on_every_tile_but_the_empty_place(self):
        game = self.game()
        reading = game.read()
        board = reading.board()

        def expected(shown):
            return {index: bool(board[index - 1]) for index in shown}
        # The window may still be drawing its first picture: read until it is drawn.
        shown = settled(lambda: shown_captions(self.session.screen(), reading),
                        lambda shown: shown and shown == expected(shown), what="the tiles")
        self.assertTrue(shown, "no tile wholly in view")
        self.assertEqual(shown, expected(shown))


class SlideTest(SessionCase):
    """Clicks that must do nothing, each followed by one that must slide: the slide is seen,
    and the board it leaves says whether anything came before it."""

    # (clicks that change nothing, the click that slides), from the start-up arrangement;
    # the comments name where the empty place is before each.
    CASES = [
        ([11], 12),         # 16: the diagonal; then the tile above
        ([1, 12], 8),       # 12: a distant tile, the empty place itself; then above
        ([], 7),            # 8: on the left
        ([], 11),           # 7: below
        ([], 12),           # 11: on the right
        ([], 16),           # 12: below
        ([14, 6, 16], 15),  # 16: two along the row, a distant one, the empty place; left
        ([], 14),           # 15: left
        ([], 13),           # 14: left
        ([], 9),            # 13: above
        ([8], 5),           # 9: 8 is one index off but ends the row above; then above
        ([4], 1),           # 5: 4 is one index off but ends the row above; then above
        ([], 2),            # 1: on the right
        ([], 3),            # 2: on the right
        ([], 4),            # 3: on the right
        ([5], 8),           # 4: 5 is one index on but starts the row below; then below
    ]

    def test_only_the_tiles_beside_the_empty_place_slide(self):
        game = self.game()
        game.enlarge()
        board = game.board()
        self.assertEqual(board, STARTUP)
        for still, sliding in self.CASES:
            for index in still:
                self.assertEqual(predict(board, index), board, "a case that is no non-move")
            expected = predict(board, sliding)
            self.assertNotEqual(expected, board, "a case that slides nothing")
            game.play_all([*still, sliding])
            board = self.assertBoardAfter(game, board, expected,
                                          f"clicks {still} then {sliding}").board()

    def test_keys_change_nothing_and_tiles_never_take_the_focus(self):
        game = self.game()
        game.enlarge()
        tiles = {tile["hwnd"] for tile in game.read().tiles()}
        board = game.board()
        self.assertNotIn(game.last.main["focus"]["focus"], tiles)
        game.keys("1", "2", "Left", "Up", "Right", "Down", "Tab", "space", "Return", "Tab",
                  "space", "KP_Enter", "Escape", "F1")
        self.assertNotIn(game.read().main["focus"]["focus"], tiles)
        for sliding in (12, 8, 7):
            expected = predict(board, sliding)
            game.play_all([sliding])
            reading = self.assertBoardAfter(game, board, expected, f"keys then click {sliding}")
            board = reading.board()
            self.assertNotIn(reading.main["focus"]["focus"], tiles, "focus after a click")
            game.keys("space", "Return", "Tab", "space")
        # Those keys reached the window: the menu's own keys, sent the same way after them,
        # deal anew, with the empty place back at the end.
        game.keys("alt+m", "n")
        reading = game.wait(lambda r: r.board() and r.board()[15] == "", what="a new deal")
        self.assertEqual(sorted(reading.board()[:15], key=int), [str(n) for n in range(1, 16)])


if __name__ == "__main__":
    unittest.main()
