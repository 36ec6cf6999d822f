"""Faults from outside: signals, a dying X server, arguments the program does not take, and a
window manager that says it announces frames and never does."""

import signal
import time
import unittest

from Xlib import Xatom, display

from desktop import SLOWNESS, Desktop, wait_for
from player import DESIGNED, STARTUP, Game, assert_clean_exit

# How long the program waits for a window manager that announces frames to announce a window's,
# in seconds.
ANNOUNCEMENT_WAIT = 2

desktop = Desktop()
setUpModule, tearDownModule = desktop.__enter__, desktop.close


class Signals(unittest.TestCase):
    def test_sigterm_and_sigint_end_the_game_cleanly(self):
        for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            with Game(desktop) as game:
                game.process.send_signal(number)
                assert_clean_exit(self, game)

    def test_sigterm_while_the_message_box_is_open(self):
        with Game(desktop) as game:
            game.play_to_the_win()
            game.process.send_signal(signal.SIGTERM)
            assert_clean_exit(self, game)


class Arguments(unittest.TestCase):
    def test_arguments_are_ignored(self):
        args = ["-platform", "offscreen", "--reverse", "-geometry", "10x10+0+0", "stray"]
        with Game(desktop, args=args) as game:
            self.assertEqual(game.settled_shown_geometry(DESIGNED), DESIGNED)
            self.assertEqual(game.captions(), STARTUP)
            game.keys("alt+F4")
            assert_clean_exit(self, game)


class FramesNeverAnnounced(unittest.TestCase):
    """blackbox with _NET_FRAME_EXTENTS added to what it says it supports, as a window manager
    that lists it but never sets it for a window: the program waits a while for the
    announcement, then reads the frame off the window tree."""

    def setUp(self):
        self.own = Desktop(wm="blackbox", accessibility=False)
        self.own.__enter__()
        self.addCleanup(self.own.close)
        connection = display.Display(self.own.env["DISPLAY"])
        root = connection.screen().root
        supported = connection.intern_atom("_NET_SUPPORTED")
        listed = root.get_full_property(supported, Xatom.ATOM).value
        extents = connection.intern_atom("_NET_FRAME_EXTENTS")
        self.assertNotIn(extents, listed)
        root.change_property(supported, Xatom.ATOM, 32, [*listed, extents])
        connection.sync()
        connection.close()

    def test_placed_by_the_frame_it_has_when_the_announcement_never_comes(self):
        with Game(self.own, accessible=False) as game:
            self.assertEqual(game.settled_shown_geometry(DESIGNED), DESIGNED)
            game.assert_first_shown_in_place(self)
            self.assertEqual(game.xprop("_NET_FRAME_EXTENTS").split(":")[-1].strip(),
                             "not found.")

    def test_a_move_as_soon_as_the_window_shows_is_kept(self):
        # The player drags the window away while the program still waits for its frame: when
        # the wait ends, the window is the player's, and stays where the player left it.
        with Game(self.own, accessible=False) as game:
            shown = time.monotonic()
            game.xdotool("windowmove", "--sync", int(game.window, 16), 600, 400)
            moved = game.client_geometry()
            self.assertNotEqual(game.outer_geometry(), DESIGNED)
            # Nothing is to change: watched for well beyond the program's wait.
            wait = ANNOUNCEMENT_WAIT * SLOWNESS + 3

            def put_back():
                return game.client_geometry() != moved or time.monotonic() - shown > wait
            wait_for(put_back, timeout=wait + 5, interval=0.1, what="the wait to end")
            self.assertEqual(game.client_geometry(), moved, "taken back from the player")


class DisplayLost(unittest.TestCase):
    def test_the_x_server_dying_mid_game_is_one_line_and_a_failure_status(self):
        with Desktop() as own:
            with Game(own, accessible=False) as game:
                # Mid-game: started in full, its registration with the accessibility registry
                # (which ends with the display) answered.
                wait_for(game.registered, what="the game on the accessibility bus")
                client = game.client_geometry()
                game.click_at(client.x + 40, client.y + 60)  # somewhere on the board
                own.xvfb.kill()
                own.xvfb.wait()
                status = game.wait_exit()
                self.assertNotEqual(status, 0)
                self.assertGreater(status, 0, "ended by a signal, not by exiting")
                lines = [line for line in game.stderr.splitlines() if line.strip()]
                self.assertEqual(len(lines), 1, game.stderr)
                self.assertIn("lost the connection to the display", lines[0])


if __name__ == "__main__":
    unittest.main()
