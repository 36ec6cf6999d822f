"""A GNOME on Wayland desktop, as Debian 12 starts by default: headless mutter with XWayland
beside it, and mutter alone. Where an X display is there the program is an X11 client, placed
and framed as designed; a platform the player names wins; with Wayland alone it still starts.

Each class is a process of its own under ctest: the accessibility tree is read from one
desktop a process."""

import signal
import unittest

from desktop import WaylandDesktop, wait_for
from player import DESIGNED, STARTUP, Game, assert_centred


class OnItsOwnDesktop(unittest.TestCase):
    """The cases of a class share a desktop of their own, with XWayland where `x11` says."""

    x11 = True

    @classmethod
    def setUpClass(cls):
        cls.desktop = WaylandDesktop(x11=cls.x11).__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.desktop.close()


class WithXWayland(OnItsOwnDesktop):
    def test_is_an_x11_client_placed_and_framed_as_designed(self):
        with Game(self.desktop) as game:
            self.assertEqual(game.platform_plugin(), "xcb")
            self.assertEqual(game.settled_outer_geometry(DESIGNED), DESIGNED)
            game.assert_first_shown_in_place(self, read=game.outer_geometry)
            self.assertEqual(game.captions(), STARTUP)

            game.play_to_the_win()
            box = wait_for(game.box_window, what="the box's window")
            # XWayland's screen cannot be read (ImageMagick's import fails on its root
            # window): the frame is the one mutter announces.
            outer = assert_centred(self, game, box, read=game.outer_geometry)
            game.assert_first_shown_in_place(self, box, read=game.outer_geometry)
            game.screenshot("box-mutter-xwayland.png", outer)

    def test_a_platform_the_player_names_wins(self):
        with Game(self.desktop, env={"QT_QPA_PLATFORM": "wayland"}, x11=False) as game:
            self.assertEqual(game.platform_plugin(), "wayland-generic")
            self.assertEqual(game.captions(), STARTUP)
            self.assertIsNone(game._find_window())


class WaylandAlone(OnItsOwnDesktop):
    x11 = False

    def test_starts_as_a_native_client_and_ends_cleanly(self):
        self.assertNotIn("DISPLAY", self.desktop.env)
        with Game(self.desktop, x11=False) as game:
            self.assertEqual(game.platform_plugin(), "wayland-generic")
            self.assertEqual(game.captions(), STARTUP)
            self.assertEqual(len(game.tiles()), 16)
            game.process.send_signal(signal.SIGTERM)
            self.assertEqual(game.wait_exit(), 0, game.stderr)

    def test_a_stale_x_display_falls_back_to_wayland(self):
        # DISPLAY left over from an X session that is gone, as a terminal multiplexer keeps it.
        with Game(self.desktop, env={"DISPLAY": ":239"}, x11=False) as game:
            # X11's plug-in was tried first and stays loaded; Wayland's is the one in use.
            self.assertEqual(game.platform_plugin(), ["wayland-generic", "xcb"])
            self.assertEqual(game.captions(), STARTUP)
            game.process.send_signal(signal.SIGTERM)
            self.assertEqual(game.wait_exit(), 0, game.stderr)


class CompositorLost(OnItsOwnDesktop):
    """The compositor ends under the running game: a class of its own, as it ends its desktop."""

    x11 = False

    def test_losing_the_compositor_is_one_line_and_a_failure_status(self):
        with Game(self.desktop, x11=False) as game:
            # Running: its window is made and shown, tiles and all.
            wait_for(lambda: game.captions() == STARTUP, what="the game's window")
            self.desktop.compositor.kill()
            self.desktop.compositor.wait()
            self.assertEqual(game.wait_exit(), 1)
            lines = [line for line in game.stderr.splitlines() if line.strip()]
            self.assertEqual(lines, ["pelmaro: lost the connection to the display"])


if __name__ == "__main__":
    unittest.main()
