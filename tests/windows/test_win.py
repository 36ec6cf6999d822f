"""The board played into order, the congratulation box it brings, and the title rule."""

import os
import shutil
import unittest

from winplay import (EXE, SCREEN, SOLVED, SessionCase, box_buttons, box_text, caption_close_box,
                     predict, rect_of)


class WinTest(SessionCase):
    def assertCongratulates(self, box, title):
        self.assertEqual(box["text"], title, "the box's caption")
        self.assertEqual(box_text(box), "BRAVO Majstore!!!")
        buttons = box_buttons(box)
        self.assertEqual([b["text"] for b in buttons], ["OK"], "the box's buttons")
        # An icon control may stand in a box without an icon: what counts is that it holds
        # none.
        icons = [c for c in box["children"] if c.get("icon")]
        self.assertEqual(icons, [], "an icon in the box")

    def close_by(self, game, way):
        box = game.read().box
        if way == "Enter":
            game.keys("Return")
        elif way == "Escape":
            game.keys("Escape")
        elif way == "a click on OK":
            game.click_at(*rect_of(box_buttons(box)[0]["rect"]).centre)
        elif way == "its close box":
            game.click_at(*caption_close_box(box, game.last.metrics))
        game.wait(lambda r: r.box is None and r.main["enabled"], what=f"{way} to close the box")

    def test_order_brings_the_box_each_way_closes_it_and_play_goes_on(self):
        game = self.game()
        box = game.solve().box
        self.assertEqual(game.last.board(), SOLVED)
        self.assertCongratulates(box, "pelmaro")
        outer = rect_of(box["rect"])
        self.assertLessEqual(abs(2 * outer.x + outer.width - SCREEN[0]), 1, "centred across")
        self.assertLessEqual(abs(2 * outer.y + outer.height - SCREEN[1]), 1, "centred down")
        for way in ("Enter", "Escape", "a click on OK", "its close box"):
            with self.subTest(way=way):
                reading = game.read()
                self.assertFalse(reading.main["enabled"], "the main window while the box is open")
                # Beside the empty place, 15 would slide if the window took the click.
                game.click_tile(15)
                self.close_by(game, way)
                # Still in order, so a click that moves nothing shows the box again; once it
                # shows, the click on 15 before it has been taken too.
                game.click_tile(1)
                reading = game.wait_box()
                self.assertEqual(reading.board(), SOLVED, "a click while the box was open")
                self.assertCongratulates(reading.box, "pelmaro")
        self.close_by(game, "Enter")
        game.play_all([15])
        self.assertEqual(game.wait(lambda r: r.board() != SOLVED, what="a slide").board(),
                         predict(SOLVED, 15))
        self.assertIsNone(game.last.box)

    def test_a_copy_under_another_name_titles_its_box_by_that_name(self):
        folder = os.path.join(self.session.folder, "copy")
        os.makedirs(folder)
        copy = os.path.join(folder, "GAME.V2.EXE")
        shutil.copy2(EXE, copy)
        game = self.game(copy)
        box = game.solve().box
        self.assertCongratulates(box, "Game")
        titled = [w["text"] for w in game.last.windows if w["class"] != "#32770"
                  and w["text"] == "Game"]
        self.assertTrue(titled, "an application window titled Game: "
                        f"{[(w['class'], w['text']) for w in game.last.windows]}")


if __name__ == "__main__":
    unittest.main()
