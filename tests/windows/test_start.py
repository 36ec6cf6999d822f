"""How the game comes up: as its starter asks (a normal, a maximised or a minimised window), with
its windows' icons and the application window that owns the main window, and active again after
a minimise and a restore, so that the menu's keys work without a click."""

import re
import unittest

from winplay import (OPENED, SW_SHOWMAXIMIZED, SW_SHOWMINNOACTIVE, SW_SHOWNORMAL, WS_MAXIMIZE,
                     WS_MINIMIZE, SessionCase, caption_button, rect_of)


def ours(reading):
    return {w["hwnd"] for w in reading.windows}


def active(reading):
    """The active window of the game's thread, as the thread's GUI state tells: 0 for none."""
    return reading.windows[0]["focus"].get("active", 0) if reading.windows else 0


def minimised(reading):
    """Whether the application window is minimised and the main window hidden with it."""
    return bool(reading.application and reading.application["style"] & WS_MINIMIZE
                and not reading.game_window["visible"])


class StartTest(SessionCase):
    def assertWorksByKeys(self, game):
        """Alt+M, sent to whatever window has the keyboard, opens the game's menu."""
        game.keys("alt+m")
        game.wait(lambda r: r.popup, what="Alt+M to open the menu")
        game.keys("Escape", "Escape")
        game.wait(lambda r: r.popup is None, what="the menu to close")

    def restore(self, game):
        """Restores the minimised game from the bar Wine shows for its application window,
        by a double click, as a player does; waits for the main window to come back."""
        bar = rect_of(game.read().application["rect"])
        self.session.xdotool("mousemove", *game.last.on_x(*bar.centre),
                             "click", "--repeat", 2, "--delay", 80, 1)
        return game.wait(lambda r: r.main and r.board(), what="the restored window")

    def x_icons(self, window):
        """The icons the X server holds for X window `window` (_NET_WM_ICON, which Wine fills
        with those the window was sent), as xprop draws them, and their sizes."""
        shown = self.session.x("xprop", "-id", window, "_NET_WM_ICON").decode()
        return shown, sorted(set(re.findall(r"Icon \((\d+) x (\d+)\)", shown)))

    def test_the_application_window_owns_the_main_window_and_has_the_program_icon(self):
        reading = self.game().read()
        application = reading.application
        self.assertIsNotNone(application, "no window owns the main window")
        self.assertEqual(application["text"], "pelmaro")
        self.assertEqual(reading.main["owner"], application["hwnd"])
        # As the X server has them: the main window transient for the application's, and
        # each with the icons it was sent at both sizes, the program's and the window's own.
        main = self.session.x("xdotool", "search", "--onlyvisible", "--name",
                              "^" + re.escape(reading.main["text"]) + "$").decode().split()
        self.assertEqual(len(main), 1, "the main window's X window")
        owner = re.search(r"window id # (0x[0-9a-f]+)", self.session.x(
            "xprop", "-id", main[0], "WM_TRANSIENT_FOR").decode())
        self.assertTrue(owner, "the main window is transient for none")
        self.assertIn("pelmaro", self.session.x("xprop", "-id", owner[1], "WM_NAME").decode())
        program, program_sizes = self.x_icons(owner[1])
        window, window_sizes = self.x_icons(main[0])
        self.assertEqual(len(program_sizes), 2, f"the application's icons: {program[:200]}")
        self.assertEqual(window_sizes, program_sizes, "the window's icons")
        self.assertNotEqual(program, window, "the program's icon is the window's")

    def test_each_show_request_is_followed(self):
        for show in (SW_SHOWNORMAL, SW_SHOWMAXIMIZED, SW_SHOWMINNOACTIVE):
            with self.subTest(show=show):
                game = self.game(show=show)
                reading = game.read()
                if show == SW_SHOWMINNOACTIVE:
                    # Minimised and not activated: no window of the game is active.
                    reading = game.wait(minimised, what="the game minimised")
                    self.assertNotIn(active(reading), ours(reading), "activated")
                    reading = self.restore(game)
                    game.wait(lambda r: active(r) == r.main["hwnd"], what="the window active")
                    self.assertEqual(rect_of(reading.main["rect"]), OPENED)
                elif show == SW_SHOWMAXIMIZED:
                    self.assertTrue(reading.main["style"] & WS_MAXIMIZE, "maximised")
                    outer = rect_of(reading.main["rect"])
                    # The screen's width and height at least, its frame beyond the edges.
                    self.assertGreaterEqual(outer.width, reading.metrics["cxscreen"], outer)
                    self.assertGreaterEqual(outer.height, reading.metrics["cyscreen"]
                                            * 9 // 10, outer)
                    self.assertEqual(active(reading), reading.main["hwnd"])
                else:
                    self.assertEqual(rect_of(reading.main["rect"]), OPENED)
                    self.assertFalse(reading.main["style"] & (WS_MAXIMIZE | WS_MINIMIZE))
                    self.assertEqual(active(reading), reading.main["hwnd"])
                self.assertWorksByKeys(game)
                game.keys("alt+F4")
                self.assertEqual(game.wait_exit(), 0)

    def test_after_a_minimise_and_a_restore_the_window_is_active(self):
        game = self.game()
        reading = game.read()
        self.assertEqual(active(reading), reading.main["hwnd"])
        game.click_at(*caption_button(reading.main, reading.metrics, 2))
        game.wait(minimised, what="the game minimised")
        reading = self.restore(game)
        self.assertEqual(rect_of(reading.main["rect"]), OPENED)
        game.wait(lambda r: active(r) == r.main["hwnd"], what="the restored window active")
        self.assertWorksByKeys(game)


if __name__ == "__main__":
    unittest.main()
