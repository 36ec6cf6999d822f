"""What a player sees of the interface font the desktop publishes (XSETTINGS, as GNOME's and
Plasma's settings daemons publish it), under the window manager PELMARO_WM names (openbox
unless it names another): the menu takes a size the window as designed can show it in, and
for any other Qt's default size; the tiles and the label keep every part of their own font,
whatever the desktop's weight, slant or width."""

import unittest

from desktop import Desktop, PublishedSettings, wait_for
from player import DESIGNED, Game

desktop = Desktop()
setUpModule, tearDownModule = desktop.__enter__, desktop.close

# Sizes the window's menu cannot take, each with the reason; each leaves Qt's default size, so
# "Meni" is drawn as with no font published (the family "Sans" is the one Qt picks by default),
# but as wide as the style, which still counts, makes it.
DEFAULT_SIZED = (
    ("Sans 5.4px", "drawn at 5 pixels, under 5 1/3"),
    ("Sans 5.34px", "drawn at 5 pixels, under 5 1/3"),
    ("Sans 29px", "lines too high for the designed window under a title bar in that font"),
    ("Sans 28.5px", "drawn at 29 pixels"),
    ("Sans 21.75", "21.75 points, drawn at 29 pixels"),
    ("Sans Ultra-Expanded 21px", "widened to more than 40 pixels, \"Meni\" wider than the bar"),
    ("Sans 40px", "\"Meni\" beside the bar's overflow button, the window grown"),
    ("Sans 96px", "the largest interface size, far larger than the window"),
    ("Sans 96.4px", "drawn at 96 pixels"),
    ("Sans 72", "the largest interface size in points"),
)
WIDENING = ("Expanded",)

# Sizes the menu takes, the largest the designed window shows it in among them.
TAKEN_LARGE = ("Sans 28px", "DejaVu Serif Black 28px", "DejaVu Sans Mono Bold 28px", "Sans 21",
               "DejaVu Serif Black Ultra-Expanded 20px")

# Styles of an interface font that the tiles and the label must not take. (A slant or small
# capitals alone leave "Meni" as wide as in Qt's default font, 9 points: those come at 10, so
# that the menu is seen to take them.)
STYLED = ("DejaVu Sans Bold 9", "DejaVu Sans Oblique 10", "DejaVu Sans Bold Italic 9",
          "DejaVu Sans Condensed Small-Caps 10", "DejaVu Sans Ultra-Expanded Black 9")


def showing(game, name):
    """The menu item `name` while it is on the screen, or None."""
    item = game.menu_item(name)
    return item if item.getState().contains(game.pyatspi.STATE_SHOWING) else None


def published(font):
    return PublishedSettings(desktop, {"Gtk/FontName": font})


@desktop.rerun_after_a_desktop_fault
class MenuFont(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with Game(desktop) as game:
            game.settled_outer_geometry(DESIGNED)
            cls.normal = game.extents(game.menu_item("Meni"))
            cls.normal_drawn = game.settled_picture(f"meni-{desktop.wm}.png", cls.normal)

    def meni(self, game, designed=True):
        """"Meni" where the player sees it, once the window is framed at its place and, where
        `designed`, seen to keep its designed outer size."""
        outer = game.settled_outer_geometry(DESIGNED)
        if designed:
            self.assertEqual(outer, DESIGNED)
        return game.extents(game.menu_item("Meni"))

    def test_sizes_the_menu_cannot_take_leave_the_default_size(self):
        for font, why in DEFAULT_SIZED:
            with self.subTest(font=font, why=why), published(font), Game(desktop) as game:
                # metacity and mutter draw their title bars in the published font: in one of
                # 96 pixels the title bar alone is taller than the designed window, which no
                # program's contents can keep.
                meni = self.meni(game, designed=False)
                if not any(word in font for word in WIDENING):
                    # On the screen: "Meni" drawn pixel for pixel as in Qt's default font.
                    # (Where it is follows the title bar, which mutter draws in this font.)
                    name = f"meni-{font.replace(' ', '-')}-{desktop.wm}.png"
                    self.assertEqual(game.settled_picture(name, meni), self.normal_drawn,
                                     "another font on the screen")
                    self.assertEqual(meni.width, self.normal.width)
                else:
                    self.assertGreater(meni.width, self.normal.width, "the style was lost")
                self.assertEqual(meni.height, self.normal.height)

    def test_small_sizes_are_taken_as_drawn(self):
        sizes = {}
        for font in ("Sans 5.5px", "Sans 6px"):
            with self.subTest(font=font), published(font), Game(desktop) as game:
                sizes[font] = self.meni(game)
                self.assertLess(sizes[font].height, self.normal.height, "the size was not taken")
        # 5.5 pixels are drawn at 6.
        self.assertEqual(sizes["Sans 5.5px"], sizes["Sans 6px"])

    def test_large_sizes_taken_show_meni_in_the_window_and_open_the_menu(self):
        for font in TAKEN_LARGE:
            with self.subTest(font=font), published(font), Game(desktop) as game:
                meni = self.meni(game)
                game.screenshot(f"menu-{font.replace(' ', '-')}-{desktop.wm}.png")
                self.assertGreater(meni.height, 1.4 * self.normal.height, "the size was not taken")
                # In the window's client area, above some of the board, and clickable there:
                # not behind the menu bar's button for the entries that do not fit.
                client = game.client_geometry()
                self.assertTrue(client.contains(meni), (meni, client))
                view = game.viewport()
                self.assertFalse(client.intersected(view).empty, (view, client))
                self.assertGreaterEqual(view.y, meni.bottom, (view, meni))
                game.click_at(*meni.centre)
                item = wait_for(lambda: showing(game, "Nova igra"), what="the menu to open")
                before = game.captions()
                game.click_at(*game.extents(item).centre)
                wait_for(lambda: game.captions() != before, what="a new deal")


@desktop.rerun_after_a_desktop_fault
class OwnFonts(unittest.TestCase):
    def look(self, game, name):
        """The pixels of the tiles and of the label, the window enlarged to show them all, and
        "Meni"'s extents."""
        meni, grid, label = game.enlarged_places()
        return (game.settled_picture(f"tiles-{name}.png", grid),
                game.settled_picture(f"label-{name}.png", label), label, meni)

    def test_the_tiles_and_the_label_keep_their_font_and_the_menu_takes_the_desktops(self):
        with Game(desktop) as game:
            tiles, label, label_place, meni = self.look(game, f"own-{desktop.wm}")
        for font in STYLED:
            with self.subTest(font=font), published(font), Game(desktop) as game:
                name = font.replace(" ", "-") + f"-{desktop.wm}"
                styled_tiles, styled_label, styled_label_place, styled_meni = self.look(
                    game, name)
                # Each judged on its own, so that a failure says which took the style.
                kept = {"tiles": styled_tiles == tiles, "label": styled_label == label,
                        "label's size": (styled_label_place.width, styled_label_place.height)
                        == (label_place.width, label_place.height)}
                self.assertEqual(kept, dict.fromkeys(kept, True), "took the desktop's style")
                self.assertNotEqual((styled_meni.width, styled_meni.height),
                                    (meni.width, meni.height), "the menu kept Qt's font")


if __name__ == "__main__":
    unittest.main()
