"""Playing the game's page: what a player does with the window, its tiles, menu and box."""

from desktop import settled, wait_for
from player import SOLVED, predict, solve

from browser import CONTENTS, TILE, Rect, nearest


class Player:
    """Plays the page shown by `browser` (a Browser)."""

    def __init__(self, browser):
        self.b = browser

    # -- the window -------------------------------------------------------------------------
    def outer(self):
        """The window's outer rectangle as the screen shows it, in CSS pixels."""
        self.b.rest_pointer()
        return self.b.css(self.b.outer_on_screen())

    def settled_outer(self, expected):
        self.b.rest_pointer()
        return self.b.settled_outer(expected)

    def frame_button(self, name):
        return wait_for(lambda: self.b.button(name, root=self.b.window()),
                        what=f'the window\'s "{name}" box')

    def press_frame_button(self, name):
        self.b.click(self.frame_button(name))

    def caption_bar_point(self):
        """A point of the caption bar, on the caption's text, in screen pixels."""
        outer = self.b.outer_on_screen()
        return outer.x + nearest(50 * self.b.scale), outer.y + nearest(10 * self.b.scale)

    def move_by(self, dx, dy):
        x, y = self.caption_bar_point()
        s = self.b.scale
        self.b.drag((x, y), (x + nearest(dx * s), y + nearest(dy * s)))

    def resize_by(self, dx, dy):
        """Drags the right edge by `dx`, then the bottom edge by `dy` CSS pixels: each at its
        outermost pixel, halfway along it."""
        s = self.b.scale
        if dx:
            outer = self.b.outer_on_screen()
            start = (outer.right - 1, outer.y + outer.height // 2)
            self.b.drag(start, (start[0] + nearest(dx * s), start[1]))
        if dy:
            outer = self.b.outer_on_screen()
            start = (outer.x + outer.width // 2, outer.bottom - 1)
            self.b.drag(start, (start[0], start[1] + nearest(dy * s)))

    def maximise(self):
        self.press_frame_button("Maximise")
        wait_for(lambda: self.b.button("Restore", root=self.b.window()),
                 what='the maximise box to become "Restore"')
        self.b.fresh()

    # -- scrolling --------------------------------------------------------------------------
    def contents_extent(self):
        """How far the contents reach right and down from their origin, in screen pixels: the
        farthest right and bottom edges among the tiles, the picture and the label."""
        ox, oy = self.b.contents_origin()
        holder = self.b.tiles()[0].parent
        right = bottom = 0
        for node in self.b._walk(holder, lambda node: True):
            if node is holder:
                continue
            box = self.b.extents(node)
            if box.width > 0 and box.height > 0:
                right, bottom = max(right, box.right - ox), max(bottom, box.bottom - oy)
        return right, bottom

    def wheel_to_the_end(self, button):
        """Turns the wheel (X buttons 4 up, 5 down, 6 left, 7 right) over the client area until
        the contents move no more; returns how far they moved, in screen pixels."""
        start = self.b.contents_origin()
        centre = self.b.extents(self.b.client()).centre
        last = start
        for _ in range(40):
            self.b.click_at(*centre, button=button)
            # A turn the page takes moves the contents soon; one that moves nothing is seen
            # as such only by waiting a moment.
            now = settled(self.b.contents_origin, lambda origin: origin != last, timeout=0.4,
                          what="the contents to scroll")
            if now == last:
                break
            last = now
        return last[0] - start[0], last[1] - start[1]

    def scroll_bars(self):
        """Which scroll bars take room in the client area, worked out from how far the wheel
        scrolls the contents: at the far end, the contents' far edge meets the view's, so the
        view is the contents' extent less the distance scrolled; a bar takes what is left of
        the client area. Scrolled back to the origin afterwards."""
        client = self.b.extents(self.b.client())
        right, bottom = self.contents_extent()
        _, down = self.wheel_to_the_end(5)
        across, _ = self.wheel_to_the_end(7)
        view = (right + across, bottom + down)
        self.wheel_to_the_end(4)
        self.wheel_to_the_end(6)
        bars = set()
        # A bar is at least eight CSS pixels thick.
        if client.height - view[1] >= 8 * self.b.scale and down < 0:
            bars.add("horizontal")
        if client.width - view[0] >= 8 * self.b.scale and across < 0:
            bars.add("vertical")
        return bars, (client.width, client.height), view

    # -- the tiles --------------------------------------------------------------------------
    def tile_place(self, index):
        """Where tile `index` lies on the screen, in view or not: the contents scroll as one
        piece and the tiles keep their grid in them."""
        ox, oy = self.b.contents_origin()
        column, row = (index - 1) % 4 + 1, (index - 1) // 4 + 1
        s = self.b.scale
        return Rect(ox + nearest(TILE[0] * column * s), oy + nearest(TILE[1] * row * s),
                    nearest(TILE[0] * s), nearest(TILE[1] * s))

    def click_tile(self, index):
        self.b.click_at(*self.tile_place(index).centre)

    def play(self, index):
        """Clicks tile `index`; returns the board once it shows the rules' outcome (or the last
        read): a click that must change nothing is proven so by a later one that slides."""
        before = self.b.captions()
        expected = predict(before, index)
        self.click_tile(index)
        if expected == before:
            return self.b.captions()
        return settled(self.b.captions, lambda captions: captions == expected, timeout=5,
                       what=f"tile {index} to slide")

    def play_to_the_win(self):
        """Plays the board into order (every tile in view) and returns the box."""
        captions = self.b.captions()
        clicks = solve(captions)
        tiles = self.b.tiles()
        for index in clicks[:-1]:
            self.click_tile(index)
            # The clicked tile is the empty place once the page has taken the click.
            wait_for(lambda: tiles[index - 1].name == "", timeout=5,
                     what=f"tile {index} to slide")
        self.click_tile(clicks[-1])
        return self.wait_box()

    def wait_box(self):
        return wait_for(self.b.dialog, timeout=5, what="the congratulation")

    def wait_no_box(self, why):
        wait_for(lambda: self.b.dialog() is None, what=why)
        # What lay behind the box is read afresh: it was left out of the tree meanwhile.
        self.b.fresh()

    # -- the menu ---------------------------------------------------------------------------
    def open_menu_by_mouse(self, entry):
        meni = wait_for(lambda: self.b.menu_entry("Meni"), what='"Meni"')
        self.b.click(meni)
        return wait_for(lambda: self.b.menu_entry(entry), what=f'"{entry}" on the screen')

    def choose_by_mouse(self, entry):
        self.b.click(self.open_menu_by_mouse(entry))

    def take_the_keyboard(self):
        """Clicks the window's caption, as a player does before typing: the page, not the
        browser's own bars, then has the keyboard."""
        self.b.click_at(*self.caption_bar_point())

    def choose_by_keys(self, letter, entry):
        self.take_the_keyboard()
        self.b.keys("alt+m")
        wait_for(lambda: self.b.menu_entry(entry), what=f'Alt+M to show "{entry}"')
        self.b.keys(letter)

    def closed(self):
        """Whether the page says the game was closed, offering to play again."""
        document = self.b.document()
        return (document is not None and self.b.window() is None
                and "The game was closed." in self.b.texts(document)
                and self.b.button("Play again") is not None)

    def wait_closed(self, how):
        wait_for(self.closed, what=f"{how} to close the game")


__all__ = ["Player", "SOLVED", "CONTENTS"]
