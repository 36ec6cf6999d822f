"""The game's page played from outside in one real browser (PELMARO_BROWSER), started once for
all these cases on a private desktop; the page is loaded afresh before each."""

import os
import shutil
import tempfile
import unittest

from browser import CAPTION, DESIGNED, PAGE, Browser, Rect, file_url
from desktop import Desktop, settled, wait_for
from game_page import Player
from local_http import StaticServer
from player import SOLVED, STARTUP, board_breach, predict

desktop = Desktop()
run = {}
# A name its address writes with escapes ("%C5%A0ah%20igra.v1.html"): the browser opens the file
# the escapes stand for, so that is the name on disk.
ESCAPED_NAME = "Šah igra.v1.html"


def setUpModule():
    desktop.__enter__()
    try:
        folder = tempfile.mkdtemp(prefix="pages-", dir=desktop.dir)
        # The page under the names a player may give it.
        for name in ("pelmaro.html", "GAME.V2.HTML", ESCAPED_NAME):
            shutil.copyfile(PAGE, os.path.join(folder, name))
        # A folder's index, as a web site serves it for the folder's own address.
        os.mkdir(os.path.join(folder, "folder"))
        shutil.copyfile(PAGE, os.path.join(folder, "folder", "index.html"))
        run["folder"] = folder
        run["browser"] = Browser(desktop, file_url(os.path.join(folder, "pelmaro.html")))
        run["player"] = Player(run["browser"])
        run["fresh"] = True
        wait_for(run["browser"]._document_ready, timeout=60, what="the page's sixteen tiles")
        # The page's own colour is seen beside the window as it opens.
        run["player"].settled_outer(DESIGNED)
    except BaseException:
        tearDownModule()
        raise


def tearDownModule():
    if "browser" in run:
        run.pop("browser").close()
    desktop.close()


def scroll_bars_told(browser):
    """The orientations of the scroll bars the page's accessibility tree holds, sorted."""
    pyatspi = browser.pyatspi
    bars = browser._walk(browser.document(), lambda node: node.getRole() == pyatspi.ROLE_SCROLL_BAR)
    orientations = []
    for bar in bars:
        states = bar.getState()
        orientations.append("horizontal" if states.contains(pyatspi.STATE_HORIZONTAL)
                            else "vertical" if states.contains(pyatspi.STATE_VERTICAL) else "?")
    return sorted(orientations)


def closed_and_played_again(case, how):
    """The game closed by `how`: its window and taskbar entry gone, the page's line saying so;
    its "Play again" opens the game again at its start-up board."""
    case.p.wait_closed(how)
    case.assertIsNone(case.b.button("pelmaro"), "the taskbar entry is gone")
    old = case.b.document_path()
    case.b.click(case.b.button("Play again"))
    case.b.fresh()
    case.b.wait_new_document(old, what="the game to open again")
    case.assertEqual(case.b.captions(), STARTUP)
    case.assertEqual(case.p.settled_outer(DESIGNED), DESIGNED, "the window as it opens again")


class PageCase(unittest.TestCase):
    """Each case begins on the page as it opens, loaded afresh from file://."""

    def setUp(self):
        self.b, self.p = run["browser"], run["player"]
        url = file_url(os.path.join(run["folder"], "pelmaro.html"))
        if run.get("fresh"):
            run["fresh"] = False
        elif run.get("url", url) != url:
            self.b.wait_new_document(self.b.go(url), what="the page to open")
        else:
            self.b.reload()
        run["url"] = url
        self.assertEqual(self.b.captions(), STARTUP, "the page as it opens")
        # A player acts once the screen shows the window (Firefox has been seen to tell the new
        # page's parts a moment before it shows them).
        self.assertEqual(self.p.settled_outer(DESIGNED), DESIGNED, "the window as it opens")


class StartUp(PageCase):
    def test_the_window_opens_at_its_place_and_size_on_the_screen(self):
        self.assertEqual(self.p.settled_outer(DESIGNED), DESIGNED)
        window = self.b.window()
        self.assertEqual(self.b.css(self.b.extents(window)), DESIGNED, "its accessible place")
        self.assertEqual(window.name, CAPTION)

    def test_the_start_up_arrangement_on_the_grid(self):
        self.assertEqual(self.b.captions(), STARTUP)
        origin = self.b.contents_origin()
        for index, tile in enumerate(self.b.tiles(), start=1):
            place = self.b.extents(tile)
            self.assertEqual(place, self.p.tile_place(index), f"tile {index} on the grid")
            self.assertEqual((place.width, place.height), (23, 22), f"tile {index}'s size")
        self.assertEqual(origin, self.b.contents_origin())

    def test_both_scroll_bars_at_start(self):
        bars, client, view = self.p.scroll_bars()
        self.assertEqual(bars, {"horizontal", "vertical"},
                         f"the client area is {client}, the view {view}")
        self.assertEqual(self.b.captions(), STARTUP)

    def test_the_scroll_bars_as_a_screen_reader_is_told_them(self):
        self.assertEqual(scroll_bars_told(self.b), ["horizontal", "vertical"])

    def test_the_title_of_the_page_its_taskbar_entry(self):
        self.assertEqual(self.b.title(), "pelmaro")
        self.assertIsNotNone(self.b.button("pelmaro"), "the taskbar entry")


class Clicks(PageCase):
    # (tile clicked, whether it slides), one after another from the start-up board: each
    # click that slides proves that those before it which must do nothing did nothing (the
    # page takes clicks in order), and the table ends with one.
    SEQUENCE = [
        (1, False), (11, False), (16, False), (8, False), (14, False),  # far, diagonal, hole
        (12, True), (16, True),  # above the empty place, then back down
        (15, True), (14, True), (13, True),  # along the bottom row
        (12, False),  # the end of row 3 beside the start of row 4
        (9, True), (5, True),  # up the first column: the empty place at 5
        (4, False),  # the end of row 1 beside the start of row 2
        (6, True), (1, False), (11, False),  # the empty place at 6: its diagonals
        (2, True),
    ]

    def test_a_table_of_slides_and_clicks_that_do_not_slide(self):
        self.p.maximise()
        expected = list(STARTUP)
        for index, slides in self.SEQUENCE:
            before, expected = expected, predict(expected, index)
            self.assertEqual(expected != before, slides, f"table row for tile {index}")
            board = self.p.play(index)
            self.assertEqual(board, expected, f"after clicking tile {index}")
            self.assertEqual(board_breach(board), "", f"after clicking tile {index}")
        self.assertIsNone(self.b.dialog())
        self.assertEqual(self.b.focused(), [], "no tile ever holds the focus")

    def test_a_tile_clicked_where_the_screen_reader_is_told_it_is_once_scrolled(self):
        """A screen reader clicks a tile at the place the browser tells it: after the contents
        are scrolled down to the bottom row, that is where the tile is now."""
        self.b.rest_pointer()
        before = self.p.view_picture()
        self.p.turn(self.b.extents(self.p.view()).centre, 5)
        self.b.rest_pointer()
        settled(self.p.view_picture, lambda shown: shown != before, timeout=2,
                what="the contents to scroll")
        tile = self.b.tiles()[11]
        self.b.click_at(*self.b.extents(tile).centre)
        expected = predict(STARTUP, 12)
        self.assertEqual(settled(self.b.captions, lambda board: board == expected),
                         expected, "tile 12 slid down into the empty place")

    def test_held_pressed_in_and_released_elsewhere_does_nothing(self):
        """While the button is held over a tile its caption is drawn one pixel right and down;
        released off the tile, nothing slides."""
        self.p.maximise()
        self.b.rest_pointer()
        place = self.p.tile_place(12)
        before = self.b.picture()
        x, y = place.centre
        self.b.xdotool("mousemove", x, y, "mousedown", 1)
        try:
            shift = settled(lambda: self.p.caption_shift(before, self.b.picture(), place),
                            lambda found: found == (1, 1), what="the tile to look pressed")
        finally:
            self.b.xdotool("mousemove", x - 60, y, "mouseup", 1)
        self.assertEqual(self.p.play(15), predict(STARTUP, 15),
                         "the click after the release elsewhere, taken in order")
        self.assertEqual(shift, (1, 1), "the caption while the button is held")


class Winning(PageCase):
    def test_the_win_its_box_and_every_way_to_close_it(self):
        self.p.maximise()
        # Where tile 12 lies, read while the tree tells it: the open box leaves the window out
        # (Firefox then tells a place above the page).
        twelve = self.p.tile_place(12).centre
        box = self.p.play_to_the_win()
        self.assertEqual(box.name, "pelmaro", "the box's caption is the application title")
        self.assertIn("BRAVO Majstore!!!", self.b.texts(box))
        self.assertEqual([button.name for button in self.b.buttons(box)
                          if button.name != "Close"], ["OK"])
        # Centred in the viewport, as the screen shows it.
        page = self.b.extents(self.b.document())
        shown = self.b.extents(box)
        self.assertLessEqual(abs(shown.centre[0] - page.centre[0]), 2, (shown, page))
        self.assertLessEqual(abs(shown.centre[1] - page.centre[1]), 2, (shown, page))

        # While it is open the window takes no clicks: not a tile that would slide, nor the
        # menu; Enter then closes the box.
        self.b.click_at(*twelve)
        self.b.click_at(*self.b.screen(290, 190 + 12))
        self.b.keys("Return")
        self.p.wait_no_box("Enter")
        self.assertEqual(self.b.captions(), SOLVED, "the board under the open box")
        self.assertIsNone(self.b.menu_entry("Nova igra"), "the menu under the open box")

        # Every further click while in order congratulates again; each closer closes.
        for closer in ("Escape", "OK", "close box"):
            self.p.click_tile(1)
            box = self.p.wait_box()
            if closer == "Escape":
                self.b.keys("Escape")
            else:
                name = "OK" if closer == "OK" else "Close"
                self.b.click(wait_for(lambda: self.b.button(name, root=box),
                                      what=f"the box's {closer}"))
            self.p.wait_no_box(closer)
            self.assertEqual(self.b.captions(), SOLVED)

        broken = self.p.play(12)  # breaks the order: no box
        self.assertEqual(broken, predict(SOLVED, 12))
        self.assertEqual(self.p.play(8), predict(broken, 8), "no box held the window")
        self.assertIsNone(self.b.dialog())


class Menu(PageCase):
    def new_deal(self, before):
        wait_for(lambda: self.b.captions() != before, what="a new deal")
        captions = self.b.captions()
        self.assertEqual(board_breach(captions), "")
        self.assertEqual(captions[15], "", "tile 16 is empty after a new deal")

    def test_new_game_by_mouse_and_by_mnemonics(self):
        self.p.maximise()
        self.p.play(12)  # the empty place is now tile 12
        before = self.b.captions()
        self.p.choose_by_mouse("Nova igra")
        self.new_deal(before)
        before = self.b.captions()
        self.p.choose_by_keys("n", "Nova igra")
        self.new_deal(before)

    def test_alt_m_opens_the_menu_and_escape_closes_it(self):
        self.p.take_the_keyboard()
        self.b.keys("alt+m")
        wait_for(lambda: self.b.menu_entry("Izlez"), what='Alt+M to show "Izlez"')
        self.b.keys("Escape")
        wait_for(lambda: self.b.menu_entry("Izlez") is None, what="Esc to close the menu")
        self.assertEqual(self.b.captions(), STARTUP)

    def test_izlez_by_mouse_and_by_mnemonics_close_the_game_and_play_again_reopens_it(self):
        for how in ("mouse", "keys"):
            with self.subTest(how=how):
                if how == "mouse":
                    self.p.choose_by_mouse("Izlez")
                else:
                    self.p.choose_by_keys("i", "Izlez")
                closed_and_played_again(self, f'"Izlez" by {how}')

    def test_alt_m_shows_the_mnemonics_underlined(self):
        """Once Alt+M has opened the menu, the screen shows a line under the mnemonic letter of
        "Meni", "Nova igra" and "Izlez": the letters' colour across most of the letter's width,
        below the bottom of the letter beside it."""
        self.p.take_the_keyboard()
        self.b.keys("alt+m")
        for name in ("Nova igra", "Izlez"):
            wait_for(lambda: self.b.menu_entry(name), what=f'Alt+M to show "{name}"')
        self.b.rest_pointer()
        for name in ("Meni", "Nova igra", "Izlez"):
            with self.subTest(entry=name):
                self.assertTrue(settled(lambda: self.underlined(self.b.menu_entry(name)),
                                        lambda found: found, timeout=2,
                                        what=f'the line under "{name}"'),
                                f'no line under the first letter of "{name}"')
        self.b.keys("Escape")

    def underlined(self, entry):
        """Whether the first letter of `entry` (as the accessible text tells where it lies) has
        a line under it that the second letter has not."""
        pyatspi = self.b.pyatspi
        text = entry.queryText()
        box = self.b.extents(entry)
        picture = self.b.picture()

        def columns(index):
            x, _, width, _ = text.getCharacterExtents(index, pyatspi.DESKTOP_COORDS)
            return range(x, x + width)

        # The letters' colour is far from the entry's own (the chosen entry's too, drawn
        # light on dark).
        seen = {}
        for y in range(box.y, box.bottom):
            for x in range(box.x, box.right):
                seen[picture(x, y)] = seen.get(picture(x, y), 0) + 1
        ground = max(seen, key=seen.get)

        def ink(x, y):
            return sum(abs(a - b) for a, b in zip(picture(x, y), ground)) > 300

        def dark_rows(xs):
            return {y: sum(1 for x in xs if ink(x, y)) for y in range(box.y, box.bottom)}
        first, second = columns(0), columns(1)
        if len(first) < 3 or len(second) < 3:
            return False
        inked = [y for y, count in dark_rows(second).items() if count]
        if not inked:
            return False
        below = [count for y, count in dark_rows(first).items() if y > max(inked)]
        return any(count >= 0.6 * len(first) for count in below)

    def test_the_menu_entry_names_its_shortcut(self):
        """As Chromium tells it, as the attribute "keyshortcuts"."""
        meni = self.b.menu_entry("Meni")
        attributes = dict(pair.split(":", 1) for pair in meni.getAttributes() if ":" in pair)
        if self.b.kind == "firefox":
            self.skipTest("Firefox ESR tells assistive technology no aria-keyshortcuts")
        self.assertEqual(attributes.get("keyshortcuts"), "Alt+M", attributes)


class Keyboard(PageCase):
    # Keys that would move a tile, the view or a focus among tiles if the page took them.
    KEYS = ["Down", "Right", "Next", "End", "ctrl+End", "space", "Return", "Up", "Left",
            "Prior", "Home", "ctrl+Home", "n", "i", "m", "Escape"]

    def test_the_page_handles_no_keys_of_its_own_and_no_tile_takes_the_focus(self):
        # Tab goes from one focusable part to the next, through the browser's own too, never
        # to a tile.
        for count in range(1, 6):
            self.b.keys("Tab")
            self.assertEqual(self.b.focused(), [], f"a tile has the focus after {count} Tab")
        # The rest with the page itself holding the keyboard: a click on the desktop behind
        # the window gives it back.
        self.b.click_at(*self.b.screen(150, 60))
        for key in self.KEYS:
            self.b.keys(key)
            self.assertEqual(self.b.focused(), [], f"a tile has the focus after {key}")
        # Keys are taken in order: once Alt+M has opened the menu, those before it were too.
        self.b.keys("alt+m")
        wait_for(lambda: self.b.menu_entry("Nova igra"), what="Alt+M to open the menu")
        self.b.keys("Escape")
        self.assertEqual(self.b.captions(), STARTUP)
        self.assertIsNone(self.b.dialog())
        # Clicked, a tile does not take the focus either.
        self.p.click_tile(1)
        self.assertEqual(self.b.focused(), [], "a clicked tile has the focus")


class Window(PageCase):
    def test_moved_by_its_title_bar(self):
        self.p.move_by(100, 50)
        expected = Rect(373, 220, 138, 154)
        self.assertEqual(self.p.settled_outer(expected), expected)
        self.assertEqual(self.b.captions(), STARTUP)

    def test_resized_by_its_edges_until_the_bars_go(self):
        # Scrolled away from the origin both ways first.
        self.p.turn(self.b.extents(self.p.view()).centre, 5)
        self.p.turn(self.b.extents(self.p.view()).centre, 7)
        self.p.resize_by(200, 120)
        expected = Rect(273, 170, 338, 274)
        self.assertEqual(self.p.settled_outer(expected), expected)
        bars, client, view = self.p.scroll_bars()
        self.assertEqual(bars, set(), f"the client area is {client}, the view {view}")
        self.assertEqual(scroll_bars_told(self.b), [])
        # The contents stand at their unscrolled place, as the screen shows: the grid's
        # corner one tile in from the view's, where tiles 1, 2 and 5 show the same corner.
        view = self.b.extents(self.p.view())
        picture = self.b.picture()
        s = self.b.scale

        def corner(column, row):
            x, y = view.x + round(23 * column * s), view.y + round(22 * row * s)
            return [picture(x + dx, y + dy) for dy in range(4) for dx in range(4)]
        self.assertEqual(corner(1, 1), corner(2, 1), "tile 1's corner beside tile 2's")
        self.assertEqual(corner(1, 1), corner(1, 2), "tile 1's corner above tile 5's")
        self.assertNotEqual(corner(1, 1), corner(0.5, 0.5), "a tile's corner, not the face")

    def test_maximised_to_the_viewport_and_restored(self):
        self.p.maximise()
        self.assert_maximised()
        self.press_restore()
        self.assertEqual(self.p.settled_outer(DESIGNED), DESIGNED)
        self.assertIsNotNone(self.b.button("Maximise", root=self.b.window()))

    def assert_maximised(self):
        page = self.b.css(self.b.extents(self.b.document()))
        outer = self.p.outer()
        self.assertEqual((outer.x, outer.y, outer.width), (0, 0, page.width), outer)
        taskbar = self.b.css(self.b.extents(self.b.button("pelmaro")))
        # Down to the taskbar strip, or over it to the bottom.
        self.assertTrue(taskbar.y - 4 <= outer.bottom <= taskbar.y
                        or outer.bottom == page.height, (outer, taskbar, page))
        self.assertEqual(self.p.scroll_bars()[0], set())

    def press_restore(self):
        self.p.press_frame_button("Restore")
        wait_for(lambda: self.b.button("Maximise", root=self.b.window()),
                 what='the "Restore" box to become "Maximise"')

    def test_minimised_to_the_taskbar_entry_and_restored_from_it(self):
        self.p.move_by(60, 0)
        moved = Rect(333, 170, 138, 154)
        self.assertEqual(self.p.settled_outer(moved), moved)
        self.p.press_frame_button("Minimise")
        self.minimised_and_restored_from_the_taskbar(moved)

    def minimised_and_restored_from_the_taskbar(self, moved):
        def gone():
            window = self.b.window()
            return (window is None
                    or not window.getState().contains(self.b.pyatspi.STATE_SHOWING)
                    or self.b.extents(window).width <= 0)
        wait_for(gone, what="the window to be minimised")
        # Nothing of it is left on the screen.
        picture = self.b.picture()
        backdrop = self.b.backdrop(picture)
        x0, y0 = self.b.screen(moved.x, moved.y)
        x1, y1 = self.b.screen(moved.right, moved.bottom)
        self.assertEqual(picture.region(x0, y0, x1, y1), {backdrop})
        self.b.click(self.b.button("pelmaro"))
        self.b.fresh()
        self.assertEqual(self.p.settled_outer(moved), moved)
        self.assertEqual(self.b.captions(), STARTUP)

    def test_the_close_box_closes_the_game(self):
        self.p.press_frame_button("Close")
        self.p.wait_closed("the close box")
        self.assertIsNone(self.b.button("pelmaro"), "the taskbar entry is gone")

    SYSTEM_MENU = ["Restore", "Move", "Size", "Minimise", "Maximise", "Close"]

    def system_menu(self):
        """Opens the system menu by a click on the window's icon: the names of its items."""
        self.p.press_frame_button("System menu")
        menu = wait_for(lambda: self.shown_menu(), what="the system menu")
        return [node.name for node in self.b._walk(
            menu, lambda node: node.getRole() == self.b.pyatspi.ROLE_MENU_ITEM)]

    def shown_menu(self):
        pyatspi = self.b.pyatspi
        found = self.b._walk(self.b.document(), lambda node: node.getRole() == pyatspi.ROLE_MENU
                             and node.getState().contains(pyatspi.STATE_SHOWING)
                             and self.b.extents(node).width > 0)
        return found[0] if len(found) == 1 else None

    def choose_from_the_system_menu(self, item):
        self.assertEqual(self.system_menu(), self.SYSTEM_MENU)
        self.b.click(wait_for(lambda: self.b.menu_entry(item), what=f'"{item}" on the screen'))

    def test_the_system_menu_maximises_restores_and_minimises(self):
        self.choose_from_the_system_menu("Maximise")
        wait_for(lambda: self.b.button("Restore", root=self.b.window()),
                 what='the maximise box to become "Restore"')
        self.b.fresh()
        self.assert_maximised()
        self.choose_from_the_system_menu("Restore")
        self.assertEqual(self.p.settled_outer(DESIGNED), DESIGNED)
        self.assertIsNotNone(self.b.button("Maximise", root=self.b.window()))
        self.choose_from_the_system_menu("Minimise")
        self.minimised_and_restored_from_the_taskbar(DESIGNED)

    def test_close_in_the_system_menu_closes_the_game(self):
        self.choose_from_the_system_menu("Close")
        closed_and_played_again(self, "the system menu's Close")

    def test_close_in_the_taskbar_entrys_context_menu_closes_the_game(self):
        self.b.click(self.b.button("pelmaro"), button=3)
        self.b.click(wait_for(lambda: self.b.menu_entry("Close"),
                              what='the taskbar entry\'s "Close"'))
        closed_and_played_again(self, "the taskbar entry's Close")


class Titles(PageCase):
    def test_the_title_follows_the_file_name_from_disk_and_from_a_server(self):
        with StaticServer(run["folder"]) as server:
            for url, title in (
                    (file_url(os.path.join(run["folder"], "GAME.V2.HTML")), "Game"),
                    (server.url("pelmaro.html"), "pelmaro"),
                    (server.url("GAME.V2.HTML"), "Game"),
                    (file_url(os.path.join(run["folder"], ESCAPED_NAME)), "Šah igra"),
                    (server.url("%C5%A0ah%20igra.v1.html"), "Šah igra"),
                    # A folder's index: the name the page was built under.
                    (server.url("folder/"), "pelmaro"),
                    (file_url(os.path.join(run["folder"], "folder", "index.html")), "pelmaro")):
                with self.subTest(url=url):
                    old = self.b.go(url)
                    run["url"] = url
                    self.b.wait_new_document(old, what=f"{url} to open")
                    self.assertEqual(self.b.title(), title)
                    self.assertIsNotNone(self.b.button(title), "the taskbar entry")
                    self.assertEqual(self.b.captions(), STARTUP)
                    # It plays there as well.
                    self.p.maximise()
                    self.assertEqual(self.p.play(15), predict(STARTUP, 15))


if __name__ == "__main__":
    unittest.main()
