"""The board and the congratulation box as a Windows screen reader reads them, through MSAA:
the accessible objects under the main window's client area, walked as a reader walks them."""

import unittest

from winplay import (ROLE_CLIENT, ROLE_PUSHBUTTON, ROLE_STATICTEXT, STARTUP, Rect, SessionCase,
                     box_buttons, rect_of)


def accessible_nodes(tree):
    """Every accessible object under `tree` (an inspector's msaaTree), each with the window
    it came from, if any."""
    found = []

    def walk(node, window):
        if node is None:
            return
        if "client" in node:
            walk(node["client"], node["hwnd"])
            return
        found.append(dict(node, window=window))
        for child in node.get("children", []):
            walk(child, None)
    walk(tree, None)
    return found


def location(node):
    x, y, width, height = node["location"]
    return Rect(x, y, width, height)


def names_by_place(reading):
    """The reader's names of the push buttons, by the board index of the place each stands at."""
    buttons = [n for n in accessible_nodes(reading.main["msaaTree"])
               if n.get("role") == ROLE_PUSHBUTTON]
    by_place = {repr(location(n)): n["name"] for n in buttons}
    return [by_place.get(repr(reading.place(i)), "(none there)") for i in range(1, 17)]


class ReaderTest(SessionCase):
    def test_each_tile_is_a_push_button_named_by_its_caption(self):
        game = self.game()
        reading = game.enlarge()
        buttons = [n for n in accessible_nodes(reading.main["msaaTree"])
                   if n.get("role") == ROLE_PUSHBUTTON]
        self.assertEqual(len(buttons), 16, [(n.get("role"), n.get("name")) for n in
                                            accessible_nodes(reading.main["msaaTree"])])
        # The empty place has no name at all (None), not an empty one.
        self.assertEqual(names_by_place(reading), STARTUP[:15] + [None])

        # After a slide the reader reads the new board, place by place: the tile that slid
        # named by its number where it went, the place it left unnamed.
        board = game.play(12)
        self.assertEqual(names_by_place(game.read()), [n or None for n in board])

    def test_the_box_reads_its_text_and_its_ok_button(self):
        game = self.game()
        box = game.solve().box
        nodes = accessible_nodes(box["msaaTree"])
        seen = [(n.get("role"), n.get("name")) for n in nodes]
        # The box is the system's own, read through the system's standard objects for its
        # controls: Windows gives them their controls' roles; Wine 8 gives every one the
        # role of a plain client area.
        texts = [n for n in nodes if n.get("name") == "BRAVO Majstore!!!"]
        self.assertEqual(len(texts), 1, seen)
        self.assertIn(texts[0].get("role"), (ROLE_STATICTEXT, ROLE_CLIENT), seen)
        buttons = [n for n in nodes if n.get("window") in
                   {b["hwnd"] for b in box_buttons(box)}]
        self.assertEqual([n["name"] for n in buttons], ["OK"], seen)
        self.assertIn(buttons[0].get("role"), (ROLE_PUSHBUTTON, ROLE_CLIENT), seen)
        self.assertEqual(location(buttons[0]), rect_of(box_buttons(box)[0]["rect"]),
                         "where the reader says the OK button is")


if __name__ == "__main__":
    unittest.main()
