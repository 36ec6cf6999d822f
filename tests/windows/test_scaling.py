"""The layout at a higher logical resolution: the window and its tiles keep their pixels, while
the picture and the label, placed by the text's height, move outward and the label's text
grows."""

import unittest

from winplay import OPENED, STARTUP, TILE, Game, Session, rect_of, x_windows_named

# The logical resolution as Windows keeps it for a user, which Wine reads from the same place.
DESKTOP = r"HKCU\Control Panel\Desktop"
# Windows' display scaling of 100, 125, 150 and 200 %.
RESOLUTIONS = (96, 120, 144, 192)


def opened_at(dpi):
    """A reading of the game started at logical resolution `dpi`, as it opens and then in a
    window big enough for all its contents, and the X window it shows in."""
    registry = () if dpi == 96 else ((DESKTOP, "LogPixels", "REG_DWORD", dpi),)
    with Session(registry) as session, Game(session) as game:
        opened = game.read()
        shown = x_windows_named(session, opened.main["text"])
        return opened, game.enlarge(), shown


def shows_at(shown, place, scale):
    """Whether the X server's rectangle `shown` is Windows' rectangle `place` drawn at
    `scale`: each edge less than a pixel from the scaled one, which with no scale is exactly
    it."""
    across, down = scale
    edges = zip((shown.x, shown.y, shown.right, shown.bottom),
                (place.x * across, place.y * down, place.right * across, place.bottom * down))
    return all(abs(edge - exact) < 1 for edge, exact in edges)


def contents_place(reading, child):
    client = reading.view()
    place = rect_of(child["rect"])
    return place.translated(-client.x, -client.y)


class ScalingTest(unittest.TestCase):
    def test_pictures_and_text_scale_with_the_resolution_but_not_the_window_or_tiles(self):
        places = {}
        for dpi in RESOLUTIONS:
            with self.subTest(dpi=dpi):
                opened, enlarged, shown = opened_at(dpi)
                self.assertEqual(opened.metrics["dpi"], dpi, "the resolution Wine took")
                self.assertEqual(rect_of(opened.main["rect"]), OPENED)
                # The X server shows it at that size too, as the screen has it: its own
                # pixels, or each edge within a pixel of where Wine's scale puts it.
                self.assertEqual(len(shown), 1, "the X window")
                self.assertTrue(shows_at(shown[0], OPENED, opened.x_scale()),
                                (shown, OPENED, opened.x_scale()))
                self.assertEqual(enlarged.board(), STARTUP)
                for tile in enlarged.tiles():
                    self.assertEqual(rect_of(tile["rect"]).width, TILE[0])
                    self.assertEqual(rect_of(tile["rect"]).height, TILE[1])
                children = enlarged.main["children"]
                labels = [c for c in children if c["text"] == "www.example.com"]
                pictures = [c for c in children if rect_of(c["rect"]).width == 92
                            and rect_of(c["rect"]).height == 60]
                self.assertEqual((len(labels), len(pictures)), (1, 1), "the label, the picture")
                label, picture = labels[0], pictures[0]
                places[dpi] = (contents_place(enlarged, label),
                               contents_place(enlarged, picture))
        self.assertEqual(len(places), len(RESOLUTIONS), "a resolution failed above")
        label96, picture96 = places[96]
        self.assertEqual((label96.x, label96.y), (128, 88))
        self.assertEqual((picture96.x, picture96.y), (128, 24))
        # Each resolution moves the picture and the label outward from the designed one. From
        # one resolution to the next they move outward or stay: the form's font may have no
        # larger text at the next one (Wine 10's "MS Sans Serif" is as high at 192 dpi as at
        # 144), and the layout follows the text's height, not the resolution.
        for lower, higher in zip(RESOLUTIONS, RESOLUTIONS[1:]):
            with self.subTest(lower=lower, higher=higher):
                self.assert_outward(places[lower], places[higher], strictly=lower == 96)
        for higher in RESOLUTIONS[2:]:
            with self.subTest(lower=96, higher=higher):
                self.assert_outward(places[96], places[higher], strictly=True)

    def assert_outward(self, lower, higher, strictly):
        (label, picture), (label2, picture2) = lower, higher
        further = self.assertGreater if strictly else self.assertGreaterEqual
        further(label2.x, label.x, "the label's left")
        further(label2.y, label.y, "the label's top")
        further(label2.height, label.height, "the label's text height")
        further(label2.width, label.width, "the label's text width")
        further(picture2.x, picture.x, "the picture's left")
        further(picture2.y, picture.y, "the picture's top")
        self.assertEqual((picture2.width, picture2.height), (92, 60), "the picture")


if __name__ == "__main__":
    unittest.main()
