"""The real program on a real X server, played with the mouse and keyboard."""

import glob
import os
import re
import subprocess
import tempfile
import unittest

from desktop import Desktop, wait_for
from global_menu import GlobalMenu
from player import BINARY, DESIGNED, SOLVED, STARTUP, Game, board_breach, predict

desktop = Desktop()
setUpModule, tearDownModule = desktop.__enter__, desktop.close


class StartUp(unittest.TestCase):
    def test_title_class_and_icon(self):
        with Game(desktop) as game:
            self.assertIn('"pelmaro_ostrev&dunmel"', game.xprop("_NET_WM_NAME"))
            self.assertIn('"pelmaro", "pelmaro"', game.xprop("WM_CLASS"))
            self.assertIn("Icon (32 x 32)", game.xprop("_NET_WM_ICON"))

    def test_a_theme_the_player_names_is_the_one_loaded(self):
        # GTK's theme registers an application of its own on the accessibility bus: the window
        # is found by its X window alone.
        with Game(desktop, env={"QT_QPA_PLATFORMTHEME": "gtk3"}, accessible=False) as game:
            with open(f"/proc/{game.process.pid}/maps") as maps:
                self.assertIn("/platformthemes/libqgtk3.so", maps.read())

    def test_every_control_in_the_contents_reports_only_its_part_in_view(self):
        """The tiles keep their grid; the tiles, the picture and the label each tell assistive
        technology only their part in view, and are showing exactly when some of it is."""
        with Game(desktop) as game:
            contents = game.tiles()[0].parent
            others = [child for child in contents
                      if child.getRole() != game.pyatspi.ROLE_PUSH_BUTTON]
            label = next(child for child in others if child.getRole() == game.pyatspi.ROLE_LABEL)
            picture = next(child for child in others if child is not label)
            self.assertEqual(label.name, "www.example.com")
            seen = {}
            for size in ("start-up", "scrolled", "enlarged"):
                if size == "scrolled":
                    game.resize(100, 100)
                    game.scroll_into_view(16)
                elif size == "enlarged":
                    game.resize(400, 300)
                    wait_for(lambda: not game.scroll_bars(), what="both bars to vanish")
                origin, view = game.contents_origin(), game.viewport()
                showing = {control: control.getState().contains(game.pyatspi.STATE_SHOWING)
                           for control in [*game.tiles(), picture, label]}
                seen[size] = origin, view, showing, {
                    control: game.extents(control) for control in showing if showing[control]}

            # Enlarged, every control is wholly in view: its extents are its whole place.
            origin, _, showing, extents = seen["enlarged"]
            self.assertTrue(all(showing.values()))
            places = {tile: game.tile_place(index).translated(-origin.x, -origin.y)
                      for index, tile in enumerate(game.tiles(), start=1)}
            places[picture] = extents[picture].translated(-origin.x, -origin.y)
            places[label] = extents[label].translated(-origin.x, -origin.y)
            self.assertEqual((places[picture].x, places[picture].y), (128, 24))
            self.assertEqual((places[label].x, places[label].y), (128, 88))

            hidden = {}
            for size, (origin, view, showing, extents) in seen.items():
                hidden[size] = set()
                for control, place in places.items():
                    in_view = place.translated(origin.x, origin.y).intersected(view)
                    self.assertEqual(showing[control], not in_view.empty, (size, control.name))
                    if in_view.empty:
                        hidden[size].add(control)
                    else:
                        self.assertEqual(extents[control], in_view, (size, control.name))
            self.assertEqual(hidden["start-up"], {picture, label}, "right of the view at start")
            self.assertTrue(set(game.tiles()[:4]) <= hidden["scrolled"],
                            "scrolled down, the top row is out of view")

    def test_a_144_dpi_screen_scales_the_picture_and_label_but_not_the_tiles(self):
        env = {"QT_ENABLE_HIGHDPI_SCALING": "0", "QT_FONT_DPI": "144"}
        with Game(desktop, env=env) as game:
            outer = game.settled_outer_geometry(DESIGNED)
            self.assertEqual((outer.width, outer.height), (138, 154))
            game.resize(400, 300)
            wait_for(lambda: not game.scroll_bars(), what="both bars to vanish")
            origin = game.contents_origin()
            for index, tile in enumerate(game.tiles(), start=1):
                self.assertEqual(game.extents(tile), game.tile_place(index))
            label = game._all(game.frame(), game.pyatspi.ROLE_LABEL)[0]
            box = game.extents(label)
            self.assertEqual((box.x - origin.x, box.y - origin.y), (197, 135))


class Clicks(unittest.TestCase):
    # (tile clicked, whether it slides), played one after another from the start-up board. The
    # program takes clicks in order: each click that slides proves that those before it which
    # must do nothing did nothing, and the table ends with one.
    SEQUENCE = [
        (1, False), (11, False), (16, False), (8, False), (14, False),  # far, diagonal, hole
        (12, True), (16, True),  # above the hole, then back down
        (15, True), (14, True), (13, True),  # along the bottom row
        (12, False),  # the end of row 3 beside the start of row 4
        (9, True), (10, True), (11, True), (12, True),  # and along row 3
        (8, True), (4, True), (3, True),
    ]

    def test_a_table_of_legal_and_illegal_clicks(self):
        with Game(desktop) as game:
            expected = list(STARTUP)
            for index, slides in self.SEQUENCE:
                before, expected = expected, predict(expected, index)
                self.assertEqual(expected != before, slides, f"table row for tile {index}")
                board = game.play(index)
                self.assertEqual(board, expected, f"after clicking tile {index}")
                self.assertEqual(board_breach(board), "", f"after clicking tile {index}")
            self.assertIsNone(game.message_box())

    def test_releasing_elsewhere_does_nothing(self):
        with Game(desktop) as game:
            game.scroll_into_view(12)
            x, y = game.tile_place(12).centre
            game.xdotool("mousemove", "--sync", x, y, "mousedown", 1)
            game.xdotool("mousemove", "--sync", x - 40, y, "mouseup", 1)
            # Then a whole click on the tile left of the empty place, which slides it only if
            # the press released elsewhere did nothing (clicks are taken in order).
            self.assertEqual(game.play(15), predict(STARTUP, 15))

    def test_a_double_click_slides_once_and_then_clicks_the_hole(self):
        with Game(desktop) as game:
            game.scroll_into_view(12)
            x, y = game.tile_place(12).centre
            game.xdotool("mousemove", "--sync", x, y, "click", "--repeat", 2, "--delay", 80, 1)
            once = predict(STARTUP, 12)
            wait_for(lambda: game.captions() == once, what="one slide")
            # The tile above the empty place slides as from a board slid once: the double
            # click's second click, taken before it, did nothing.
            self.assertEqual(game.play(8), predict(once, 8))


class Winning(unittest.TestCase):
    def test_a_whole_game_to_the_message_and_every_way_to_close_it(self):
        with Game(desktop) as game:
            box = game.play_to_the_win(lambda: self.assertIsNone(game.message_box()))
            self.assertEqual(box.name, "pelmaro")
            self.assertIn("BRAVO Majstore!!!", game.message_text(box))
            self.assertEqual(game.captions(), SOLVED)
            game.screenshot("win.png", game.extents(box))
            game.screenshot("won-board.png")

            # While the box is open the board takes no clicks, neither the mouse's nor a screen
            # reader's press of a tile (Orca presses a tile when its click seems slow to land).
            game.click_tile(12)
            tile = game.tiles()[11]
            actions = tile.queryAction()
            for index in range(actions.nActions):
                actions.doAction(index)
            # A screen reader's press holds the tile down a moment before it clicks: done
            # once the tile is up.
            wait_for(lambda: not tile.getState().contains(game.pyatspi.STATE_PRESSED),
                     what="the tile to be up")

            game.keys("Return")
            wait_for(lambda: game.message_box() is None, what="Enter to close the box")
            # The click, taken before Enter, and the presses did nothing.
            self.assertEqual(game.captions(), SOLVED)

            # Any further click on a board in order congratulates again.
            for closer in ("Escape", "ok"):
                game.click_tile(1)
                box = game.wait_message_box()
                if closer == "ok":
                    buttons = game._all(box, game.pyatspi.ROLE_PUSH_BUTTON)
                    self.assertEqual([b.name for b in buttons], ["OK"])
                    game.click_box_button(box, "OK")
                else:
                    game.keys(closer)
                wait_for(lambda: game.message_box() is None, what=f"{closer} to close the box")
            self.assertEqual(game.captions(), SOLVED)

            broken = game.play(12)  # breaks the order: no message
            self.assertEqual(broken, predict(SOLVED, 12))
            # The next click slides (a box would hold the window): none was opened.
            self.assertEqual(game.play(8), predict(broken, 8))
            self.assertIsNone(game.message_box())


class Menu(unittest.TestCase):
    def new_game_by_mouse(self, game):
        game.click_at(*game.extents(game.menu_item("Meni")).centre)
        item = wait_for(lambda: game.showing("Nova igra"), what="the menu to open")
        game.click_at(*game.extents(item).centre)

    def check_new_deal(self, game, before):
        wait_for(lambda: game.captions() != before, what="a new deal")
        captions = game.captions()
        self.assertEqual(board_breach(captions), "")
        self.assertEqual(captions[15], "")

    def test_new_game_by_mouse_and_by_mnemonics(self):
        with Game(desktop) as game:
            game.play(12)  # the hole is now tile 12
            before = game.captions()
            self.new_game_by_mouse(game)
            self.check_new_deal(game, before)

            before = game.captions()
            game.keys("alt+m")
            wait_for(lambda: game.showing("Nova igra"), what="Alt+M to open the menu")
            game.xdotool("key", "n")
            self.check_new_deal(game, before)

    def test_menu_entries_carry_their_mnemonics(self):
        with Game(desktop) as game:
            self.assertEqual(game.menu_item("Meni").queryAction().getKeyBinding(0), "Alt+M")

    def test_exit_by_mouse(self):
        with Game(desktop) as game:
            game.click_at(*game.extents(game.menu_item("Meni")).centre)
            item = wait_for(lambda: game.showing("Izlez"), what="the menu to open")
            game.click_at(*game.extents(item).centre)
            self.assertEqual(game.wait_exit(), 0)

    def test_exit_by_mnemonics(self):
        with Game(desktop) as game:
            game.keys("alt+m")
            wait_for(lambda: game.showing("Izlez"), what="Alt+M to open the menu")
            game.xdotool("key", "i")
            self.assertEqual(game.wait_exit(), 0)

    def test_the_menu_stays_in_the_window_where_a_global_menu_is_offered(self):
        with GlobalMenu(desktop) as global_menu, Game(desktop) as game:
            meni = wait_for(lambda: game.showing("Meni"), what='"Meni" in the window')
            self.assertTrue(game.client_geometry().contains(game.extents(meni)))
            before = game.captions()
            self.new_game_by_mouse(game)
            self.check_new_deal(game, before)
            self.assertEqual(global_menu.registered(), [])


class Keyboard(unittest.TestCase):
    # (the tile brought into view first, keys that would move the view or a tile if the
    # window took them)
    CASES = [
        (1, ["Down", "Right", "Next", "End", "ctrl+End", "space", "Return", "Tab"]),
        (16, ["Up", "Left", "Prior", "Home", "ctrl+Home", "shift+Tab", "space"]),
    ]

    def test_the_window_handles_no_keys_of_its_own(self):
        for in_view, keys in self.CASES:
            with self.subTest(in_view=in_view), Game(desktop) as game:
                game.scroll_into_view(in_view)
                self.assertTrue(game.scroll_bars(), "there is something to scroll")
                captions, origin = game.captions(), game.contents_origin()
                game.keys(*keys)
                # Keys are handled in order: once Alt+M has opened the menu, those before it
                # have been handled too.
                game.keys("alt+m")
                wait_for(lambda: game.showing("Nova igra"), what="Alt+M to open the menu")
                self.assertEqual(game.contents_origin(), origin)
                self.assertEqual(game.captions(), captions)


class Resizing(unittest.TestCase):
    def test_enlarging_until_the_bars_vanish_shows_everything_unscrolled(self):
        with Game(desktop) as game:
            game.play(12)
            game.scroll_into_view(16)  # scrolled away from the origin first
            game.resize(400, 300)
            wait_for(lambda: not game.scroll_bars(), what="both bars to vanish")
            view = game.viewport()
            origin = game.contents_origin()
            self.assertEqual((origin.x, origin.y), (view.x, view.y))
            self.assertEqual(game.captions(), predict(STARTUP, 12))
            game.screenshot("enlarged.png")

    def test_shrinking_brings_the_bars_back(self):
        with Game(desktop) as game:
            game.resize(400, 300)
            wait_for(lambda: not game.scroll_bars(), what="both bars to vanish")
            game.resize(150, 300)
            wait_for(lambda: set(game.scroll_bars()) == {"horizontal"}, what="a horizontal bar")


class Scrolling(unittest.TestCase):
    # Each bar's far arrow, where on the bar it lies, and the way the contents move under it.
    ARROWS = [
        ("vertical", lambda bar: (bar.x + bar.width // 2, bar.bottom - bar.width // 2),
         lambda before, after: after.y < before.y and after.x == before.x),
        ("horizontal", lambda bar: (bar.right - bar.height // 2, bar.y + bar.height // 2),
         lambda before, after: after.x < before.x and after.y == before.y),
    ]

    def test_the_bars_arrows_scroll_the_contents(self):
        with Game(desktop) as game:
            bars = game.scroll_bars()
            self.assertEqual(set(bars), {"horizontal", "vertical"})
            for kind, arrow, moved in self.ARROWS:
                with self.subTest(bar=kind):
                    before = game.contents_origin()
                    game.click_at(*arrow(game.extents(bars[kind])))
                    wait_for(lambda: moved(before, game.contents_origin()),
                             what=f"the {kind} bar's arrow to scroll the contents")
            self.assertEqual(game.captions(), STARTUP)


class WithoutADisplay(unittest.TestCase):
    # (what the environment names, the one line the player reads)
    CASES = [
        ({}, "cannot start: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)"),
        ({"DISPLAY": ":239"}, 'cannot start: cannot open display ":239"'),
        ({"WAYLAND_DISPLAY": "nowhere"}, 'cannot start: cannot open Wayland display "nowhere"'),
        ({"DISPLAY": ":239", "WAYLAND_DISPLAY": "nowhere"},
         'cannot start: cannot open display ":239" or Wayland display "nowhere"'),
        # A platform the player names that does not exist is named, not the display.
        ({"QT_QPA_PLATFORM": "bogus", "DISPLAY": ":239"},
         'cannot start: Qt\'s platform plug-in "bogus" is not installed'),
    ]

    def test_one_clear_line_and_status_1(self):
        for displays, message in self.CASES:
            with self.subTest(displays=displays), tempfile.TemporaryDirectory() as runtime:
                env = {k: v for k, v in os.environ.items()
                       if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
                env.update(displays, XDG_RUNTIME_DIR=runtime)
                result = subprocess.run([BINARY], env=env, capture_output=True, text=True,
                                        timeout=30, stdin=subprocess.DEVNULL)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stderr, f"pelmaro: {message}\n")

    def test_a_platform_plug_in_that_cannot_load_is_named_with_qts_reason(self):
        # As when a library that Qt's X11 plug-in needs is missing or broken, the display being
        # fine: one of them made empty, in a mount namespace of this test's own.
        [plugin] = glob.glob("/usr/lib/*/qt6/plugins/platforms/libqxcb.so")
        needed = subprocess.run(["ldd", plugin], capture_output=True, text=True).stdout
        library = os.path.realpath(re.search(r"libxcb-icccm\.so\.4 => (\S+)", needed)[1])
        with tempfile.NamedTemporaryFile() as empty:
            namespace = ["unshare", "--mount", "--propagation", "private"]
            if os.getuid() != 0:
                namespace.insert(1, "--map-root-user")
            if subprocess.run([*namespace, "true"], capture_output=True).returncode != 0:
                self.skipTest("this machine lets the test make no mount namespace of its own")
            result = subprocess.run(
                [*namespace, "sh", "-c", 'mount --bind "$0" "$1" && exec "$2"',
                 empty.name, library, BINARY],
                env=desktop.env, capture_output=True, text=True, timeout=30,
                stdin=subprocess.DEVNULL)
        self.assertEqual(result.returncode, 1, result.stderr)
        lines = result.stderr.splitlines()
        self.assertEqual(len(lines), 1, result.stderr)
        self.assertTrue(lines[0].startswith(
            'pelmaro: cannot start: cannot load Qt\'s platform plug-in "xcb": '), lines[0])
        self.assertIn("libxcb-icccm.so.4", lines[0])


if __name__ == "__main__":
    unittest.main()
