"""What depends on the desktop, played under the window manager PELMARO_WM names (openbox unless
it names another), as its session starts programs (GNOME's and Plasma's with their Qt theme
plug-ins installed): the window's place and outer size, its scroll bars at start, the close box
and Alt+F4, the congratulation box's place, focus and hold on the window, where the
accessibility tree says the windows are, and what the game takes from the desktop: no theme
plug-in, only the font the desktop publishes."""

import re
import sys
import unittest

from Xlib import X, display

from desktop import Desktop, PublishedSettings, settled, wait_for
from player import (BOTH_BARS, DESIGNED, SOLVED, STARTUP, Game, assert_centred,
                    assert_clean_exit, compositing, seen_on_screen)
from showings import StoppedAtFraming

desktop = Desktop()
setUpModule, tearDownModule = desktop.__enter__, desktop.close


@desktop.rerun_after_a_desktop_fault
class Window(unittest.TestCase):
    def test_opens_at_its_place_and_size_with_both_scroll_bars(self):
        with Game(desktop) as game:
            # As the screen shows it, and so from the first.
            outer = game.settled_shown_geometry(DESIGNED)
            self.assertEqual(outer, DESIGNED, f"under {desktop.wm}")
            game.assert_first_shown_in_place(self)
            self.assertEqual(game.captions(), STARTUP)
            self.assertEqual(game.settled_scroll_bars(BOTH_BARS), BOTH_BARS)
            # The bottom row, with the empty tile 16, is at least partly out of view, and so
            # are the picture and the label to the right.
            view = game.viewport()
            self.assertGreater(game.tile_place(16).bottom, view.bottom)
            self.assertGreater(game.contents_origin().right, view.right)
            game.screenshot(f"start-{desktop.wm}.png")

    def test_a_start_slow_to_place_the_window_shows_it_only_in_place(self):
        # A compositing window manager shows a window as soon as it has framed it, and mutter
        # 48 tells no frame before it frames a window (it answers the request for one with
        # none), so that the first window is mapped at its whole outer size: a program slow to
        # place it by its frame, here one stopped from the moment it is framed, would be seen
        # at that size. While it stands still the screen shows nothing of the window, or the
        # window in its place (mutter 43 tells the frame in advance: in its place at once).
        if not compositing(desktop):
            self.skipTest(f"{desktop.wm} does not composite: the window is drawn where the "
                          "X server has it, which the test that watches it first shown reads")
        if "_NET_WM_FRAME_DRAWN" not in desktop.x("xprop", "-root", "_NET_SUPPORTED"):
            # KWin 6 composites and tells no frame in advance, and it shows a window whose
            # picture is not complete: there a program that stands still from the moment it is
            # framed is seen at the size it was mapped at.
            self.skipTest(f"{desktop.wm} takes no part in frame synchronisation (no "
                          "_NET_WM_FRAME_DRAWN): it shows a window whatever its program draws")
        with StoppedAtFraming(desktop, lambda window: seen_on_screen(desktop, window)) as slow:
            with Game(desktop) as game:
                looks = slow.seen()
                self.assertEqual(slow.window, game.window, "the program was never stopped")
                # The last look is what the screen settled on (a window manager may show a
                # window growing, and the last one's going may still show at first).
                self.assertTrue(looks[-1] is None or looks[-1] == DESIGNED,
                              f"under {desktop.wm}, shown while the program stood still at "
                              f"{[look for look in looks if look is not None]} (nothing shown "
                              f"in {sum(look is None for look in looks)} looks)")
                self.assertEqual(game.settled_shown_geometry(DESIGNED), DESIGNED)

    def test_sized_by_its_frame_before_it_is_shown(self):
        # Where the window manager tells the frame it will give before the window is mapped
        # (_NET_REQUEST_FRAME_EXTENTS), the window never shows at another size than its own:
        # the size it has as the window manager takes it into a frame is its last. The answer
        # is the window manager's to give in time: on a busy machine it can come after the
        # program has shown the window, which is then framed at its whole outer size and set
        # right once the frame is told (the final place is checked all the same). So each game
        # is framed at one of those two sizes, and a game framed at its own size proves the
        # answer used; three games framed late in a row are the program's fault.
        if "_NET_REQUEST_FRAME_EXTENTS" not in desktop.x("xprop", "-root", "_NET_SUPPORTED"):
            self.skipTest(f"{desktop.wm} tells no frame in advance: the window is sized by "
                          "its frame once it is framed")
        if desktop.ignores_frame_requests:
            self.skipTest(f"{desktop.wm} tells no frame before it maps the window, though it "
                          "lists the request as supported: the window is sized by its frame "
                          "once it is framed")
        if desktop.wm == "mutter":
            self.skipTest("mutter tells the frame late (GNOME 43: some 90 ms after it is asked, "
                          "when the window is shown) or as none (GNOME 48): the window is sized "
                          "by its frame once it is framed")
        whole = (DESIGNED.width, DESIGNED.height)
        late = []
        for _ in range(3):
            own, at_framing, seen = self.sizes_at_framing()
            self.assertIn(at_framing, (own, whole), seen)
            if at_framing == own:
                return
            print(f"{desktop.wm} told the frame after the window was shown: {seen}",
                  file=sys.stderr, flush=True)
            late.append(seen)
        self.fail("framed at its whole outer size in three games: the frame told in advance "
                  f"was not used; sizes seen: {late}")

    def sizes_at_framing(self):
        """Plays one game to its settled place: the window's own (client) size, its size as the
        window manager took it into a frame, and every size it had until then."""
        connection = display.Display(desktop.env["DISPLAY"])
        try:
            connection.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)
            connection.sync()
            with Game(desktop) as game:
                self.assertEqual(game.settled_outer_geometry(DESIGNED), DESIGNED)
                # Top-level windows are reported while they are the root's children: until the
                # window manager takes them into its frames.
                sizes = {}
                while connection.pending_events():
                    event = connection.next_event()
                    if event.type in (X.CreateNotify, X.ConfigureNotify):
                        sizes.setdefault(event.window.id, []).append((event.width, event.height))
                    elif event.type == X.ReparentNotify:
                        sizes.setdefault(event.window.id, []).append("framed")
                seen = sizes[int(game.window, 16)]
                client = game.client_geometry()
                return (client.width, client.height), seen[seen.index("framed") - 1], seen
        finally:
            connection.close()

    def test_the_close_box_closes_like_exit(self):
        with Game(desktop) as game:
            game.click_close_box()
            assert_clean_exit(self, game)

    def test_alt_f4_closes_like_exit(self):
        if desktop.wm == "blackbox":
            self.skipTest("blackbox binds no keys by default (a program of its own does, bbkeys): "
                          "no Alt+F4 to close with")
        if desktop.wm == "fvwm":
            self.skipTest("fvwm's default configuration binds no Alt+F4")
        with Game(desktop) as game:
            # The keys are the window manager's to take, once it has taken the window on
            # (mutter grabs them for each window it manages).
            desktop.window_manager_caught_up()
            game.keys("alt+F4")
            assert_clean_exit(self, game)


# What a program of no desktop's session is told.
NO_DESKTOP = {"XDG_CURRENT_DESKTOP": "", "XDG_SESSION_DESKTOP": "", "KDE_FULL_SESSION": ""}
# A font no desktop ships by default, large enough to tell apart by size alone (text about 30
# pixels high, against about 15 in Qt's default font).
PUBLISHED_FONT = "DejaVu Serif 20"


# Font descriptions that any program on the display could publish, with sizes that no interface
# font has: in the window they once took the menu bar away ("inf"), let it cover the window
# (5000 points), or overflowed (1e12 pixels). The size is ignored; the rest still counts.
UNUSABLE_SIZES = ("Sans inf", "Sans 5000", "Sans 1e12px", "Sans -11", "DejaVu Sans Bold nan")


@desktop.rerun_after_a_desktop_fault
class DesktopSettings(unittest.TestCase):
    def test_no_theme_plug_in_one_application_and_the_window_as_with_no_desktop(self):
        pictures = []
        for session, env in (("session", {}), ("no-desktop", NO_DESKTOP)):
            with Game(desktop, env=env) as game:
                with open(f"/proc/{game.process.pid}/maps") as maps:
                    self.assertNotIn("/platformthemes/", maps.read())
                registry = game.pyatspi.Registry.getDesktop(0)
                registered = [app for app in registry
                              if app is not None and app.get_process_id() == game.process.pid]
                self.assertEqual(len(registered), 1)
                game.settled_outer_geometry(DESIGNED)
                pictures.append(game.settled_picture(f"look-{desktop.wm}-{session}.png",
                                                     game.client_geometry()))
        self.assertEqual(pictures[0], pictures[1], "another look than with no desktop named")

    def look(self, game, name):
        """The "Meni" item's extents, the tiles' pixels and the label's size, the window
        enlarged to show them all."""
        meni, grid, label = game.enlarged_places()
        return meni, game.settled_picture(name, grid), (label.width, label.height)

    def test_the_published_font_in_the_menu_and_the_box_only(self):
        with Game(desktop) as game:
            meni, tiles, label = self.look(game, f"tiles-{desktop.wm}.png")
        self.assertLess(meni.height, 25)
        with PublishedSettings(desktop, {"Gtk/FontName": PUBLISHED_FONT}), \
                Game(desktop) as game:
            published_meni, published_tiles, published_label = self.look(
                game, f"tiles-published-font-{desktop.wm}.png")
            self.assertGreaterEqual(published_meni.height, 25)
            self.assertEqual(published_tiles, tiles, "the tiles took the desktop's font")
            self.assertEqual(published_label, label, "the label took the desktop's font")
            box = game.play_to_the_win()
            [text] = [label for label in game._all(box, game.pyatspi.ROLE_LABEL)
                      if label.name == "BRAVO Majstore!!!"]
            self.assertGreaterEqual(game.extents(text).height, 25)
            game.screenshot(f"box-published-font-{desktop.wm}.png", game.extents(box))


    def test_a_published_size_no_interface_font_has_leaves_the_menu_usable(self):
        with Game(desktop) as game:
            normal = game.extents(game.menu_item("Meni"))
        for font in UNUSABLE_SIZES:
            with self.subTest(font=font), \
                    PublishedSettings(desktop, {"Gtk/FontName": font}), Game(desktop) as game:
                # Clicked only where the window stays: once the window manager has framed it
                # and the program has placed it by its frame.
                game.settled_outer_geometry(DESIGNED)
                meni = game.extents(game.menu_item("Meni"))
                self.assertEqual(meni.height, normal.height)
                if "Bold" in font:
                    self.assertGreater(meni.width, normal.width, "the published style was lost")
                else:
                    self.assertEqual(meni.width, normal.width)
                if meni.bottom > desktop.size[1]:
                    # mutter draws its title bars in the font the desktop publishes, so that
                    # one of 5000 points takes the client area off the screen: no program's
                    # menu can be clicked there.
                    self.skipTest(f"{desktop.wm} frames the window in the published font")
                before = game.captions()
                # A click on a window is the window manager's first (mutter grabs the buttons
                # of each window it manages, to focus it, and passes the click on): once it
                # has come to the window and to the settings just published.
                desktop.window_manager_caught_up()
                game.click_at(*meni.centre)
                item = wait_for(lambda: game.showing("Nova igra"), what="the menu to open")
                game.click_at(*game.extents(item).centre)
                wait_for(lambda: game.captions() != before, what="a new deal")


def assert_where_shown(test, game, box=None):
    """The accessibility tree places the main window, and the open box with its OK button,
    where the X server shows them: where a screen reader points and clicks."""
    shown = [(game.frame(), game.window)]
    if box is not None:
        shown.append((box, game.box_window()))
    for accessible, window in shown:
        extents = settled(lambda: game.extents(accessible),
                          lambda extents: extents == game.client_geometry(window),
                          timeout=5, what="the tree to agree with the X server")
        test.assertEqual(extents, game.client_geometry(window), (desktop.wm, accessible.name))
    if box is not None:
        ok = game.extents(game.ok_button(box))
        client = game.client_geometry(shown[-1][1])
        test.assertTrue(client.contains(ok) and not ok.empty, (desktop.wm, ok, client))


@desktop.rerun_after_a_desktop_fault
class CongratulationBox(unittest.TestCase):
    def test_is_centred_takes_the_keys_and_holds_the_window_until_closed(self):
        with Game(desktop) as game:
            game.settled_outer_geometry(DESIGNED)
            assert_where_shown(self, game)
            accessible_box = game.play_to_the_win()
            # As a screen reader announces it the moment it appears: by its title, the one the
            # X server shows on its frame, never by its message.
            first_name = accessible_box.name
            box = wait_for(game.box_window, what="the box's window")
            title = re.search(r'= "(.*)"', desktop.x("xprop", "-id", box, "_NET_WM_NAME"))
            self.assertEqual(first_name, title and title.group(1),
                             f"under {desktop.wm}, the box as it appeared")
            outer = assert_centred(self, game, box)
            # A box is centred by its frame. A window manager that does not tell the first one's
            # before it maps the box (fluxbox 1.3.5 tells nothing, 1.3.7 a resizable window's
            # frame), and frames a box otherwise than the window, has it placed by the window's
            # and set right once framed: only the next boxes are shown in place from the first
            # there.
            if desktop.tells_a_box_its_frame or (game.frame_extents(box)
                                                 == game.frame_extents(game.window)):
                game.assert_first_shown_in_place(self, box)
            game.screenshot(f"box-{desktop.wm}.png", outer)
            assert_where_shown(self, game, accessible_box)

            # The keyboard is the box's: the window manager made it the active window.
            wait_for(lambda: game.active_window() == box, what="the box to be active")

            # The window behind it takes no click, not even on its close box, and stays
            # behind it when its frame is clicked.
            view = game.viewport()
            in_view = [index for index in range(1, 17) if view.contains(game.tile_place(index))]
            game.click_at(*game.tile_place(in_view[0]).centre)
            game.click_close_box()
            # The click on the frame's close box is the window manager's to pass on: once it
            # has handled it, what it did with it and told the program has been done.
            desktop.window_manager_caught_up()
            game.wait_input_handled()
            self.assertIsNone(game.process.poll())
            self.assertEqual(game.captions(), SOLVED)
            self.assertIsNotNone(game.message_box())
            stack = game.stacking()
            self.assertGreater(stack.index(box), stack.index(game.window), desktop.wm)
            self.assertEqual(assert_centred(self, game, box), outer)

            # Enter, sent to whatever has the keyboard, closes the box.
            game.xdotool("key", "--delay", 0, "Return")
            wait_for(lambda: game.message_box() is None, what="Enter to close the box")
            wait_for(lambda: game.box_window() is None, what="the box's window to go")

            # Then the window is the player's again; the next win's box is in the middle
            # too, and Esc closes it.
            game.play(12)
            self.assertNotEqual(game.captions(), SOLVED)
            game.click_tile(16)
            game.wait_message_box()
            box = wait_for(game.box_window, what="the second box's window")
            assert_centred(self, game, box)
            game.assert_first_shown_in_place(self, box)
            wait_for(lambda: game.active_window() == box, what="the second box to be active")
            game.xdotool("key", "--delay", 0, "Escape")
            wait_for(lambda: game.box_window() is None, what="Esc to close the box")

            # The third box is closed as a screen reader's user closes it: a click where the
            # tree says its OK button is.
            game.play(12)
            game.click_tile(16)
            accessible_box = game.wait_message_box()
            box = wait_for(game.box_window, what="the third box's window")
            assert_centred(self, game, box)
            assert_where_shown(self, game, accessible_box)
            game.click_at(*game.extents(game.ok_button(accessible_box)).centre)
            wait_for(lambda: game.box_window() is None, what="the click on OK to close the box")

            game.click_close_box()
            assert_clean_exit(self, game)


if __name__ == "__main__":
    unittest.main()
