"""The menu, by mouse and by its mnemonics, and every way a player ends the game."""

import unittest

from winplay import Rect, SessionCase, caption_close_box, rect_of, settled


def menu_bar_item(reading):
    """The centre of "Meni", the menu bar's first item: the bar lies right above the client
    area, SM_CYMENU high, and its first item begins at its left."""
    client = rect_of(reading.main["client"])
    return client.x + 12, client.y - reading.metrics["cymenu"] // 2 - 1


def popup_item(popup, position, count=2):
    """The centre of the `position`th (from 1) of the `count` items of an open menu."""
    place = rect_of(popup["rect"])
    return place.x + place.width // 2, place.y + place.height * (2 * position - 1) // (2 * count)


def underlined_first_letter(points):
    """Whether the text drawn at `points` (screen places) has its first letter underlined:
    below the baseline that the text's second quarter shows (no descenders there in any of
    the menu's captions), a line of at least three pixels under the first quarter, and
    nothing of the sort without the mark."""
    left = min(x for x, _ in points)
    width = max(x for x, _ in points) - left + 1
    baseline = max(y for x, y in points if left + width // 4 <= x < left + width // 2)
    below = {(x, y) for x, y in points if y > baseline and x < left + width // 4}
    rows = {}
    for x, y in below:
        rows.setdefault(y, []).append(x)
    return any(len(xs) >= 3 and max(xs) - min(xs) + 1 == len(xs) for xs in rows.values())


class MenuTest(SessionCase):
    def open_menu_by_mouse(self, game):
        game.click_at(*menu_bar_item(game.read()))
        return game.wait(lambda r: r.popup, what="the menu to open").popup

    def moved_board(self, game):
        """The board after one slide, so that the empty place is no longer at the end."""
        game.enlarge()
        game.play(12)
        board = game.board()
        self.assertNotEqual(board[15], "")
        return board

    def assertNewDeal(self, game, before):
        reading = game.wait(lambda r: r.board() and r.board() != before, what="a new deal")
        board = reading.board()
        self.assertEqual(board[15], "", "the empty place after a new deal")
        self.assertEqual(sorted(board[:15], key=int), [str(n) for n in range(1, 16)])
        self.assertIsNone(reading.popup, "the menu stays open")

    def test_the_menu_shows_its_mnemonics_underlined(self):
        game = self.game()
        game.keys("alt+m")
        reading = game.wait(lambda r: r.popup, what="Alt+M to open the menu")
        client = rect_of(reading.main["client"])
        cymenu = reading.metrics["cymenu"]
        bar = Rect(client.x, client.y - cymenu, 60, cymenu)
        popup = rect_of(reading.popup["rect"])
        inner = Rect(popup.x + 3, popup.y + 3, popup.width - 6, popup.height - 6)
        half = inner.height // 2
        items = {"Meni": bar, "Nova igra": Rect(inner.x, inner.y, inner.width, half),
                 "Izlez": Rect(inner.x, inner.y + half, inner.width, inner.height - half)}

        def read():
            screen = self.session.screen()
            return {name: underlined_first_letter(screen.text(place)) if screen.text(place)
                    else None for name, place in items.items()}
        shown = settled(read, lambda seen: all(seen.values()), what="the menu's underlines")
        self.assertEqual(shown, {name: True for name in items})

    def test_nova_igra_deals_anew_by_mouse(self):
        game = self.game()
        before = self.moved_board(game)
        popup = self.open_menu_by_mouse(game)
        game.click_at(*popup_item(popup, 1))
        self.assertNewDeal(game, before)

    def test_nova_igra_deals_anew_by_its_mnemonics(self):
        game = self.game()
        before = self.moved_board(game)
        game.keys("alt+m")
        game.wait(lambda r: r.popup, what="Alt+M to open the menu")
        game.keys("n")
        self.assertNewDeal(game, before)

    # Each way out, played on a game of its own.
    EXITS = {
        "Izlez by mouse": "izlez_by_mouse",
        "Izlez by Alt+M, I": "izlez_by_keys",
        "Alt+F4": "alt_f4",
        "the close box": "close_box",
    }

    def izlez_by_mouse(self, game):
        popup = self.open_menu_by_mouse(game)
        game.click_at(*popup_item(popup, 2))

    def izlez_by_keys(self, game):
        game.keys("alt+m")
        game.wait(lambda r: r.popup, what="Alt+M to open the menu")
        game.keys("i")

    def alt_f4(self, game):
        game.keys("alt+F4")

    def close_box(self, game):
        reading = game.read()
        game.click_at(*caption_close_box(reading.main, reading.metrics))

    def test_every_way_out_ends_the_game_with_status_0(self):
        for name, way in self.EXITS.items():
            with self.subTest(way=name):
                game = self.game()
                getattr(self, way)(game)
                self.assertEqual(game.wait_exit(), 0, name)


if __name__ == "__main__":
    unittest.main()
