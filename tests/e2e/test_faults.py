"""Faults from outside: signals, a dying X server, arguments the program does not take, and a
window manager that says it announces frames and never does."""

import signal
import unittest

from Xlib import Xatom, display

from desktop import Desktop, wait_for
from player import DESIGNED, STARTUP, Game, assert_clean_exit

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
            self.assertEqual(game.settled_outer_geometry(DESIGNED), DESIGNED)
            self.assertEqual(game.captions(), STARTUP)
            game.keys("alt+F4")
            assert_clean_exit(self, game)


class FramesNeverAnnounced(unittest.TestCase):
    def test_placed_by_the_frame_it_has_when_the_announcement_never_comes(self):
        # blackbox with _NET_FRAME_EXTENTS added to what it says it supports, as a window
        # manager that lists it but never sets it for a window: the program waits a while for
        # the announcement, then reads the frame off the window tree.
        with Desktop(wm="blackbox", accessibility=False) as own:
            connection = display.Display(own.env["DISPLAY"])
            root = connection.screen().root
            supported = connection.intern_atom("_NET_SUPPORTED")
            listed = root.get_full_property(supported, Xatom.ATOM).value
            extents = connection.intern_atom("_NET_FRAME_EXTENTS")
            self.assertNotIn(extents, listed)
            root.change_property(supported, Xatom.ATOM, 32, [*listed, extents])
            connection.sync()
            with Game(own, accessible=False) as game:
                self.assertEqual(game.settled_outer_geometry(DESIGNED), DESIGNED)
                self.assertEqual(game.xprop("_NET_FRAME_EXTENTS").split(":")[-1].strip(),
                                 "not found.")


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
