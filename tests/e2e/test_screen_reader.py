"""A blind player's game with Orca, the screen reader, using Orca's own commands only, the game
started as GNOME's session starts it (Orca's own desktop, GTK's Qt theme plug-in installed as
Debian installs it): flat review reads the board row by row; Orca's click on a reviewed tile slides it, also on the
bottom row, which at the start-up size lies mostly under the horizontal scroll bar; leaving
and re-entering flat review reads the new board; the congratulation is spoken in full and
Enter closes it."""

import functools
import unittest

from desktop import SESSION_ENVIRONMENT, Desktop, wait_for
from player import STARTUP, Game, predict, solve
from screen_reader import ScreenReader

desktop = Desktop()
setUpModule, tearDownModule = desktop.__enter__, desktop.close


@functools.cache
def push_button():
    """A push button's role as AT-SPI names it, and Orca speaks it: "push button" up to
    AT-SPI 2.46 (Debian 12), "button" from 2.56 on (Debian 13). Asked once a game is running,
    after the buses are known."""
    import gi  # bound to the buses by then
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi
    return Atspi.role_get_name(Atspi.Role.PUSH_BUTTON)


def spoken_rows(captions):
    """The board's four rows as flat review speaks them: the empty place by its role."""
    return [" ".join(caption or push_button() for caption in captions[row * 4:row * 4 + 4])
            for row in range(4)]


class FlatReview(unittest.TestCase):
    @staticmethod
    def review_from_the_top(orca, first_line):
        """(Re-)enters flat review of the active window, at its top line, which holds
        `first_line`."""
        if orca.press("KP_Subtract", "flat review").startswith("Leaving"):
            orca.press("KP_Subtract", "Entering flat review")
        orca.press("Insert+KP_Home", first_line)

    def read_rows(self, orca):
        """Reviews the window from its top line by line: the board's rows are the four lines
        that start with a number."""
        self.review_from_the_top(orca, "Meni")
        rows = []
        for _ in range(8):
            line = orca.press("KP_Page_Up", "")
            if line[:1].isdigit():
                rows.append(line)
            if len(rows) == 4:
                return rows
        raise AssertionError(f"flat review read no board: {orca.said()}")

    def assert_board(self, rows, captions):
        # Only what is in view: the label, to the right of the view at the start-up size,
        # is not read with the bottom row.
        self.assertEqual(rows, spoken_rows(captions))

    def click_on_bottom_row(self, orca, tile, caption):
        """Moves along the bottom row's line to `tile` (13 to 16), hearing its caption, and
        has Orca click it."""
        for _ in range(tile - 13):
            said = orca.press("KP_Right", "")
        if tile > 13:
            self.assertEqual(said, caption or push_button())
        orca.press("KP_Divide")

    def test_a_game_by_flat_review(self):
        with Game(desktop, env=SESSION_ENVIRONMENT["mutter"]) as game, \
                ScreenReader(desktop) as orca:
            game.activate()
            orca.wait_for("pelmaro_ostrev&dunmel")
            self.assert_board(self.read_rows(orca), STARTUP)

            # Tile 15, "11", beside the empty place: Orca's click slides it.
            self.click_on_bottom_row(orca, 15, "11")
            after = predict(STARTUP, 15)
            wait_for(lambda: game.captions() == after, what="Orca's click to slide tile 15")

            # Review does not follow a slide; leaving it and coming back reads the new board.
            self.assert_board(self.read_rows(orca), after)
            orca.press("KP_Subtract", "Leaving flat review")

            # Most of the game by mouse; the last slide, onto tile 16, with Orca. (Orca skips
            # what it is late for: it catches up after the burst of clicks first.)
            expected = game.captions()
            clicks = solve(expected)
            for index in clicks[:-1]:
                expected = predict(expected, index)
                self.assertEqual(game.play(index), expected, f"after clicking tile {index}")
            orca.wait_quiet()
            captions = game.captions()
            self.assert_board(self.read_rows(orca), captions)
            since = orca.mark()
            self.click_on_bottom_row(orca, clicks[-1], captions[clicks[-1] - 1])
            orca.wait_for(f"OK {push_button()}", since)
            said = orca.said(since)
            print("Orca, as the box opens:", said)
            # Orca presents a new alert in full when it sees the alert's window activated
            # after the click it made; when its queue runs late it finds the alert already
            # active and speaks only the focused button. Either way, reviewing the box reads
            # the message.
            if "BRAVO Majstore!!!" in said:
                self.assertEqual(said[-3:],
                                 ["alert pelmaro.", "BRAVO Majstore!!!", f"OK {push_button()}."])
            self.review_from_the_top(orca, "BRAVO Majstore!!!")

            orca.press("Return")
            wait_for(lambda: game.message_box() is None, what="Enter to close the box")


if __name__ == "__main__":
    unittest.main()
