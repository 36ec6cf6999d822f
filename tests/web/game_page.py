"""Playing the game's page: what a player does with the window, its tiles, menu and box."""

from desktop import settled, wait_for
from player import predict, solve

from browser import TILE, Rect, nearest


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

    def view(self):
        """The part of the client area the contents show through: of the tiles' holders, the
        one the client area holds (a browser may leave the contents themselves, a holder with
        no role and no size of its own, out of its tree)."""
        window = self.b.window()
        node = self.b.tiles()[0]
        while node.parent is not None and node.parent.parent is not None \
                and node.parent.parent != window:
            node = node.parent
        return node

    def client_area(self):
        """The window's client area, below its menu bar: the part of the window that holds
        the view and the scroll bars beside it."""
        return self.view().parent

    def view_picture(self):
        box = self.b.extents(self.view())
        picture = self.b.picture()
        return [picture(x, y) for y in range(box.y, box.bottom) for x in range(box.x, box.right)]

    def wheel_scrolls(self, there, back):
        """Whether a turn of the wheel over the view (X buttons 4 up and 5 down, 6 left and 7
        right, as a mouse's wheel and a sideways wheel or a touchpad send them) moves what the
        screen shows there, and the turn the other way brings it back."""
        self.b.rest_pointer()
        start = self.view_picture()
        centre = self.b.extents(self.view()).centre
        self.turn(centre, there)
        self.b.rest_pointer()
        moved = settled(self.view_picture, lambda shown: shown != start, timeout=1,
                        what="the contents to scroll")
        if moved == start:
            return False
        self.turn(centre, back)
        self.b.rest_pointer()
        return settled(self.view_picture, lambda shown: shown == start, what="the way back") \
            == start

    def turn(self, at, button):
        self.b.xdotool("mousemove", *at, "click", "--delay", 0, button)

    def scroll_bars(self):
        """Which scroll bars the client area shows: the room beside the view where a bar takes
        it (at least eight CSS pixels), each way the wheel scrolls the contents on the screen;
        and the client area's and view's sizes in screen pixels."""
        client = self.b.extents(self.client_area())
        view = self.b.extents(self.view())
        self.b.rest_pointer()
        picture = self.b.picture()

        def drawn(x0, y0, x1, y1):
            # A bar's arrows and thumb, not a bare strip of one colour or two.
            return len(picture.region(x0, y0, x1, y1)) >= 3
        bars = set()
        if (client.height - view.height >= 8 * self.b.scale
                and drawn(view.x, view.bottom, view.right, client.bottom)
                and self.wheel_scrolls(7, 6)):
            bars.add("horizontal")
        if (client.width - view.width >= 8 * self.b.scale
                and drawn(view.right, view.y, client.right, view.bottom)
                and self.wheel_scrolls(5, 4)):
            bars.add("vertical")
        return bars, (client.width, client.height), (view.width, view.height)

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

    def tap_tile(self, index):
        """A finger's tap on tile `index`, as a touch screen sends it."""
        self.b.tap_at(*self.tile_place(index).centre)

    def press_tile(self, index, touch=False):
        (self.tap_tile if touch else self.click_tile)(index)

    def play(self, index, touch=False):
        """Clicks (or taps) tile `index`; returns the board once it shows the rules' outcome
        (or the last read): a click that must change nothing is proven so by a later one that
        slides."""
        before = self.b.captions()
        expected = predict(before, index)
        self.press_tile(index, touch)
        if expected == before:
            return self.b.captions()
        return settled(self.b.captions, lambda captions: captions == expected, timeout=5,
                       what=f"tile {index} to slide")

    def play_to_the_win(self, touch=False):
        """Plays the board into order (every tile in view) by clicks or taps and returns the
        box."""
        captions = self.b.captions()
        clicks = solve(captions)
        tiles = self.b.tiles()
        for index in clicks[:-1]:
            self.press_tile(index, touch)
            # The clicked tile is the empty place once the page has taken the click.
            wait_for(lambda: tiles[index - 1].name == "", timeout=5,
                     what=f"tile {index} to slide")
        self.press_tile(clicks[-1], touch)
        return self.wait_box()

    @staticmethod
    def caption_shift(up, down, place):
        """How far the caption's dark pixels lie from where they were, inside the tile's
        border, as (dx, dy): their bounding box moved as a whole (the edges of the glyphs may
        be smoothed a little differently), or None."""
        def ink(picture):
            dark = [(x, y) for y in range(place.y + 3, place.bottom - 3)
                    for x in range(place.x + 3, place.right - 3) if sum(picture(x, y)) < 450]
            if not dark:
                return None
            xs, ys = [x for x, _ in dark], [y for _, y in dark]
            return min(xs), min(ys), max(xs), max(ys)
        before, after = ink(up), ink(down)
        if before is None or after is None:
            return None
        dx, dy = after[0] - before[0], after[1] - before[1]
        return (dx, dy) if (after[2] - before[2], after[3] - before[3]) == (dx, dy) else None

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
