"""The real pelmaro under a private desktop, seen and played as a person would.

The window is read through the accessibility tree (AT-SPI) and the window manager's
properties; it is played with real pointer and keyboard events from xdotool.
"""

import functools
import os
import re
import shlex
import subprocess
import sys
import tempfile

from desktop import BACKDROP, SLOWNESS, DesktopFault, settled, wait_for
from showings import Showings

BINARY = os.environ.get("PELMARO_BINARY", "pelmaro")
# A command to run the program under, such as valgrind.
LAUNCHER = shlex.split(os.environ.get("PELMARO_LAUNCHER", ""))
# Screenshots go where the build asks, or to the temporary folder: never into the sources.
ARTIFACTS = os.environ.get("PELMARO_ARTIFACTS") or os.path.join(tempfile.gettempdir(),
                                                                "pelmaro-e2e-artifacts")

STARTUP = ["6", "13", "9", "8", "7", "15", "12", "3", "2", "5", "14", "10", "4", "1", "11", ""]
SOLVED = [str(n) for n in range(1, 16)] + [""]

# Where each window manager's theme, as Debian ships it, puts the close box: its centre from
# the top right corner of the visible frame (measured on screenshots of each frame).
CLOSE_BOX = {"openbox": (-11, 10), "icewm": (-17, 15), "xfwm4": (-16, 16), "metacity": (-23, 23),
             "mutter": (-19, 18), "kwin": (-20, 20), "blackbox": (-12, 11), "fvwm": (-14, 14),
             "fluxbox": (-10, 10)}

# How long a hand rests on a frame's button before pressing it.
HAND_PAUSE = 0.1

_pyatspi = None
_pyatspi_bus = None


def atspi(desktop):
    """pyatspi, imported once the buses of `desktop` are known (it reads them at import and
    cannot be pointed elsewhere later), so one test process reads one desktop: ctest runs each
    group of cases in a process of its own."""
    global _pyatspi, _pyatspi_bus
    if _pyatspi is not None and _pyatspi_bus != desktop.accessibility_bus:
        raise RuntimeError("pyatspi is bound to another desktop; run one test module a process")
    if _pyatspi is None:
        _pyatspi_bus = desktop.accessibility_bus
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = desktop.env["DBUS_SESSION_BUS_ADDRESS"]
        os.environ["AT_SPI_BUS_ADDRESS"] = desktop.accessibility_bus
        if "DISPLAY" in desktop.env:
            os.environ["DISPLAY"] = desktop.env["DISPLAY"]
        import pyatspi  # must follow the environment above
        _pyatspi = pyatspi
    return _pyatspi


def predict(captions, clicked):
    """What one click on tile `clicked` (1 to 16) does by the rules of the game: a tile one row
    or one column away from the empty place, in line with it, slides into it."""
    hole_row, hole_column = divmod(captions.index(""), 4)
    row, column = divmod(clicked - 1, 4)
    result = list(captions)
    if abs(row - hole_row) + abs(column - hole_column) == 1:
        result[captions.index("")], result[clicked - 1] = result[clicked - 1], ""
    return result


def board_breach(captions):
    """What is wrong with `captions` as a board, or "" when nothing is: sixteen places holding
    the numbers 1 to 15 and one empty place, each once."""
    if len(captions) != 16:
        return f"{len(captions)} places, not 16"
    held = sorted(captions, key=lambda caption: int(caption) if caption else 0)
    if held != [""] + SOLVED[:15]:
        return f"the places hold {held}, not 1 to 15 and one empty place"
    return ""


def solve(captions):
    """Tiles to click, in order, to bring `captions` into order (a short path, not the shortest)."""
    import heapq

    start = tuple(int(c) if c else 0 for c in captions)
    goal = tuple(list(range(1, 16)) + [0])

    def distance(state):
        return sum(abs(p // 4 - (n - 1) // 4) + abs(p % 4 - (n - 1) % 4)
                   for p, n in enumerate(state) if n)

    came = {start: (None, 0, 0)}
    queue = [(distance(start), start)]
    while queue:
        _, state = heapq.heappop(queue)
        if state == goal:
            break
        hole = state.index(0)
        moves = came[state][2]
        for step in (-4, 4, -1, 1):
            other = hole + step
            if not 0 <= other < 16 or (abs(step) == 1 and other // 4 != hole // 4):
                continue
            nxt = list(state)
            nxt[hole], nxt[other] = nxt[other], 0
            nxt = tuple(nxt)
            if nxt not in came:
                came[nxt] = (state, other + 1, moves + 1)
                heapq.heappush(queue, (moves + 1 + 3 * distance(nxt), nxt))
    clicks = []
    state = goal
    while state != start:
        state, clicked, _ = came[state]
        clicks.append(clicked)
    clicks.reverse()
    return clicks


class Rect:
    def __init__(self, x, y, width, height):
        self.x, self.y, self.width, self.height = x, y, width, height

    @property
    def right(self):
        return self.x + self.width

    @property
    def bottom(self):
        return self.y + self.height

    @property
    def centre(self):
        return self.x + self.width // 2, self.y + self.height // 2

    def contains(self, other):
        return (self.x <= other.x and self.y <= other.y and other.right <= self.right
                and other.bottom <= self.bottom)

    def translated(self, dx, dy):
        return Rect(self.x + dx, self.y + dy, self.width, self.height)

    def intersected(self, other):
        x, y = max(self.x, other.x), max(self.y, other.y)
        right, bottom = min(self.right, other.right), min(self.bottom, other.bottom)
        return Rect(x, y, max(0, right - x), max(0, bottom - y))

    @property
    def empty(self):
        return self.width <= 0 or self.height <= 0

    def __eq__(self, other):
        return (self.x, self.y, self.width, self.height) == (
            other.x, other.y, other.width, other.height)

    def __repr__(self):
        return f"Rect({self.x}, {self.y}, {self.width}, {self.height})"


class Picture:
    """A screenshot's pixels, read through ImageMagick as a binary PPM."""

    def __init__(self, path=None, data=None):
        """From the image file `path`, or from `data`, a PPM of 8 bits a channel."""
        if data is None:
            data = subprocess.run(["convert", path, "ppm:-"], capture_output=True,
                                  check=True).stdout
        magic, size, depth, self.raw = data.split(b"\n", 3)
        assert magic == b"P6" and depth == b"255", (magic, depth)
        self.width, self.height = map(int, size.split())

    @classmethod
    def of_screen(cls, desktop):
        """What `desktop`'s screen shows now (kept in no file, which tests of other desktops
        running beside this one could write at the same time)."""
        return cls(data=subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"],
                                       env=desktop.env, capture_output=True, check=True).stdout)

    def __call__(self, x, y):
        at = (y * self.width + x) * 3
        return tuple(self.raw[at:at + 3])

    def region(self, x0, y0, x1, y1):
        """The distinct colours in the pixels [x0, x1) × [y0, y1)."""
        return {self(x, y) for y in range(y0, y1) for x in range(x0, x1)}

    def __eq__(self, other):
        if not isinstance(other, Picture):
            return NotImplemented
        return (self.width, self.height, self.raw) == (other.width, other.height, other.raw)


def nearest(value):
    """Rounds half up, as Qt rounds coordinates to screen pixels."""
    return int(value + 0.5)


def scaled(rect, scale):
    """`rect`, in a window's own pixels, on a screen of `scale`, as Qt maps it."""
    return Rect(nearest(rect.x * scale), nearest(rect.y * scale), nearest(rect.width * scale),
                nearest(rect.height * scale))


# -- X windows, as the window manager lists and frames them ------------------------------------
def client_list(desktop):
    """The windows the window manager manages."""
    out = desktop.x("xprop", "-root", "_NET_CLIENT_LIST")
    return re.findall(r"0x[0-9a-f]+", out)


def windows_of(desktop, pid):
    """The managed windows of process `pid`."""
    return [window for window in client_list(desktop)
            if desktop.x("xprop", "-id", window, "_NET_WM_PID").strip().endswith(f"= {pid}")]


def client_geometry(desktop, window):
    info = desktop.x("xwininfo", "-id", window)
    values = {key: int(value) for key, value in re.findall(
        r"(Absolute upper-left X|Absolute upper-left Y|Width|Height):\s+(-?\d+)", info)}
    return Rect(values["Absolute upper-left X"], values["Absolute upper-left Y"],
                values["Width"], values["Height"])


def frame_extents(desktop, window):
    """The frame around `window` as left, right, top, bottom: as the window manager announces
    it, or, where it announces none, as the window tree shows it."""
    return announced_frame(desktop, window) or drawn_frame(desktop, window)


def drawn_frame(desktop, window):
    """The frame as left, right, top, bottom, from the window that the window manager
    reparented `window` into: the top of its ancestors below the root."""
    frame = window
    while True:
        tree = desktop.x("xwininfo", "-tree", "-id", frame)
        root = re.search(r"Root window id: (0x[0-9a-f]+)", tree)
        parent = re.search(r"Parent window id: (0x[0-9a-f]+)", tree)
        if not (root and parent) or parent[1] in (root[1], "0x0"):
            break
        frame = parent[1]
    if frame == window:
        return [0, 0, 0, 0]
    client = client_geometry(desktop, window)
    info = desktop.x("xwininfo", "-id", frame)
    # xwininfo's upper-left corner is that of the border; its sizes are inside it.
    values = {key: int(value) for key, value in re.findall(
        r"(Absolute upper-left X|Absolute upper-left Y|Width|Height|Border width):\s+(-?\d+)",
        info)}
    border = values["Border width"]
    left = client.x - values["Absolute upper-left X"]
    top = client.y - values["Absolute upper-left Y"]
    return [left, values["Width"] + 2 * border - left - client.width,
            top, values["Height"] + 2 * border - top - client.height]


def announced_frame(desktop, window):
    """The frame around `window` as left, right, top, bottom, as the window manager announces it
    (_NET_FRAME_EXTENTS), or None."""
    out = desktop.x("xprop", "-id", window, "_NET_FRAME_EXTENTS")
    numbers = [int(n) for n in re.findall(r"\d+", out.split("=", 1)[-1])]
    return numbers if len(numbers) == 4 else None


# How far a pixel's colour (the sum of its three channels' differences) may lie from the bare
# desktop's there and still be the desktop, where a compositing window manager draws shadows
# around its windows: mutter's darken the desktop by up to about 100 beside a window, and its
# frames and the program's window differ from the desktop behind them by 350 or more.
SHADOW = 200


# No window manager's frame reaches further than this from the client area, in pixels: the
# farthest of the frame's pixels within it is its edge.
FRAME_REACH = 60


def frame_on_screen(desktop, window, picture=None):
    """`window` as the player sees it, read off the screen, not worked out from the window tree
    or the window manager's word: on the lines through the middle of the client area, going
    out from its edges, the frame's outer edges are the farthest pixels within FRAME_REACH that
    are not the bare desktop's (BACKDROP, or what Desktop.bare_screen shows there: a window
    manager may still have shown something in its first moments), or the client area's own
    edges where there are none. Nothing else may lie so near the window on those lines. Where a
    compositor draws shadows, a pixel within SHADOW of the bare desktop's colour counts as the
    desktop (as may the text of a title bar: the farthest pixel, not the first, is the edge).
    Read off `picture` (a Picture of the screen) where one is given."""
    desktop_at = _desktop_pixels(desktop)
    client = client_geometry(desktop, window)
    picture = picture or Picture.of_screen(desktop)

    def edge(x, y, dx, dy):
        farthest = x, y
        for step in range(1, FRAME_REACH + 1):
            at = x + step * dx, y + step * dy
            if not (0 <= at[0] < picture.width and 0 <= at[1] < picture.height):
                break
            if not desktop_at(picture, *at):
                farthest = at
        return farthest
    middle_x, middle_y = client.centre
    left, _ = edge(client.x, middle_y, -1, 0)
    right, _ = edge(client.right - 1, middle_y, 1, 0)
    _, top = edge(middle_x, client.y, 0, -1)
    _, bottom = edge(middle_x, client.bottom - 1, 0, 1)
    return Rect(left, top, right - left + 1, bottom - top + 1)


def seen_on_screen(desktop, window):
    """`window` as the screen shows it now (frame_on_screen), or None where it shows nothing of
    it: no frame around the client area, and the desktop in the client area's middle."""
    picture = Picture.of_screen(desktop)
    shown = frame_on_screen(desktop, window, picture)
    client = client_geometry(desktop, window)
    if shown == client and _desktop_pixels(desktop)(picture, *client.centre):
        return None
    return shown


def _desktop_pixels(desktop):
    """Tells whether a pixel of a picture of the screen is the bare desktop's."""
    if desktop.bare_screen is None:
        raise RuntimeError("this desktop keeps no picture of its bare screen")
    bare = _bare_picture(desktop.bare_screen)
    tolerance = SHADOW if compositing(desktop) else 0

    def desktop_at(picture, x, y):
        shown = picture(x, y)
        return shown == BACKDROP or sum(abs(a - b) for a, b in zip(shown, bare(x, y))) <= tolerance
    return desktop_at


@functools.cache
def _bare_picture(path):
    return Picture(path)


def compositing(desktop):
    """Whether a compositing manager draws `desktop`'s screen now: one that owns the selection
    _NET_WM_CM_S0. Asked at each reading: the answer is that of the window manager that runs
    now, which may have been started again (after it fell over) since the last."""
    from Xlib import X, display  # only the tests that read the screen need python-xlib

    connection = desktop._connect_xlib(display)
    try:
        owner = connection.get_selection_owner(connection.intern_atom("_NET_WM_CM_S0"))
        return owner != X.NONE
    finally:
        connection.close()


def outer_geometry(desktop, window):
    """The window as the player sees it: the client area grown by its frame (the one the window
    manager announces where it does: the X geometry of a frame may hold invisible resize
    borders)."""
    client = client_geometry(desktop, window)
    left, right, top, bottom = frame_extents(desktop, window)
    return Rect(client.x - left, client.y - top, client.width + left + right,
                client.height + top + bottom)


# The main window as designed: its visible frame's place and size at the screen's own scale.
DESIGNED = Rect(273, 170, 138, 154)
# At the designed size, the contents are larger than the view both ways.
BOTH_BARS = {"horizontal", "vertical"}


def assert_centred(test, game, window, read=None):
    """`window` (a box), framed, stands in the middle of the screen to 2 pixels as the player
    sees it: its frame as the screen shows it (frame_on_screen), or as `read(window)` reads
    it. Returns that."""
    wait_for(lambda: game.frame_extents(window) != [0, 0, 0, 0], what="the box's frame")
    read = read or game.shown_geometry
    outer = game.settled_centred_geometry(window, read=read)
    width, height = game.desktop.size
    centre = (outer.x + outer.width / 2, outer.y + outer.height / 2)
    test.assertLessEqual(abs(centre[0] - width / 2), 2, (game.desktop.wm, outer))
    test.assertLessEqual(abs(centre[1] - height / 2), 2, (game.desktop.wm, outer))
    return outer


def assert_clean_exit(test, game, status=0):
    """`game` ended with `status`, without a sanitizer's report, and its window is gone."""
    test.assertEqual(game.wait_exit(), status, game.stderr)
    test.assertNotIn("Sanitizer", game.stderr)
    # The window manager lists the window until it has handled its end, which on a busy
    # machine is a while after the program's.
    try:
        wait_for(lambda: game.window not in client_list(game.desktop),
                 what="the window manager to let go of the closed window")
    except TimeoutError as error:
        raise TimeoutError(f"{error} ({game.state()})") from None


class Game:
    """One run of the program. Use as a context manager; the run is ended on exit."""

    def __init__(self, desktop, env=None, binary=None, args=(), accessible=True, x11=True,
                 scale=1):
        """`accessible=False` skips the accessibility tree (for a second desktop in one
        process: pyatspi stays bound to the buses of the first); `x11=False` looks for no X
        window (the program runs on Wayland); `scale` is the screen's scale, by which Qt
        scales the window."""
        self.desktop = desktop
        self.scale = scale
        self._ratio = None
        self.pyatspi = atspi(desktop) if accessible else None
        run_env = dict(desktop.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        run_env.update(env or {})
        # Listening before the program starts: where its windows are first shown.
        self.showings = Showings(desktop) if x11 else None
        self.process = subprocess.Popen([*LAUNCHER, binary or BINARY, *args], env=run_env,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True)
        self.stderr = ""
        self._tiles = None
        self._viewport = None
        self._placed = False
        self.window = None
        if x11:
            try:
                self.window = wait_for(self._find_window, timeout=120, what="the game window")
            except TimeoutError as error:
                raise TimeoutError(f"{error} ({self.state()})") from None
        if accessible:
            self.app = wait_for(self._find_application, timeout=120,
                                what="the accessible application")
            wait_for(lambda: len(self.tiles()) == 16, what="sixteen tiles")

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        # Asked to stop, the program ends cleanly (and a tool it runs under reports in full);
        # killed only if it does not.
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10 * SLOWNESS)
            except subprocess.TimeoutExpired:
                self.process.kill()
        self.wait_exit()
        if self.showings is not None:
            self.showings.close()

    def state(self):
        """What the program and the window manager are doing, for a failure's message."""
        status = self.process.poll()
        if status is not None:
            program = f"the program ended with status {status}"
        else:
            try:
                with open(f"/proc/{self.process.pid}/stat") as stat:
                    state = stat.read().rsplit(")", 1)[1].split()[0]
                with open(f"/proc/{self.process.pid}/wchan") as wchan:
                    waits = wchan.read().strip() or "-"
                program = f"the program runs, state {state}, waiting in {waits}"
            except OSError:
                program = "the program is ending"
        focus = self.desktop.x("xdotool", "getwindowfocus").strip()
        return (f"{program}; {self.desktop.wm_state()}; "
                f"listed: {', '.join(client_list(self.desktop)) or 'nothing'}; "
                f"active: {self.active_window()}; "
                f"focus: {hex(int(focus)) if focus.isdigit() else focus or 'none'}")

    def platform_plugin(self):
        """The Qt platform plugin the program has loaded, such as "xcb" or "wayland-generic"."""
        with open(f"/proc/{self.process.pid}/maps") as maps:
            found = set(re.findall(r"/platforms/libq([\w-]+)\.so", maps.read()))
        return found.pop() if len(found) == 1 else sorted(found)

    def wait_exit(self, timeout=120):
        """Waits for the program to end; returns its exit status. Its stderr is kept."""
        try:
            _, self.stderr = self.process.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise TimeoutError(f"the program had not ended within {timeout} s "
                               f"({self.state()})") from None
        if self.process.returncode and self.stderr:
            print(self.stderr[-4000:])
        return self.process.returncode

    # -- finding things -------------------------------------------------------------------
    def _find_window(self):
        found = windows_of(self.desktop, self.process.pid)
        return found[0] if found else None

    def _find_application(self):
        registry = self.pyatspi.Registry.getDesktop(0)
        for app in registry:
            if app is not None and app.get_process_id() == self.process.pid:
                return app
        return None

    def registered(self):
        """Whether the program has registered with the accessibility registry and answers on the
        accessibility bus, asked on that bus without pyatspi (which stays bound to the buses of
        the first desktop in a process). Until it has, the program waits on the registry."""
        def call(destination, path, method, *args):
            return subprocess.run(
                ["dbus-send", f"--bus={self.desktop.accessibility_bus}", "--print-reply",
                 f"--dest={destination}", path, method, *args],
                capture_output=True, text=True).stdout

        root = "/org/a11y/atspi/accessible/root"
        children = call("org.a11y.atspi.Registry", root, "org.a11y.atspi.Accessible.GetChildren")
        for name in re.findall(r'string "(:[0-9.]+)"', children):
            pid = call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                       "org.freedesktop.DBus.GetConnectionUnixProcessID", f"string:{name}")
            if pid.split()[-1:] == [f"{self.process.pid}"]:
                return bool(call(name, root, "org.freedesktop.DBus.Properties.Get",
                                 "string:org.a11y.atspi.Accessible", "string:Name"))
        return False

    def frame(self):
        """The main window's accessible frame."""
        for child in self.app:
            if child is not None and child.name == "pelmaro_ostrev&dunmel":
                return child
        raise LookupError("no main window in the accessibility tree")

    def _all(self, root, role):
        found = []

        def walk(node):
            if node is None:
                return
            if node.getRole() == role:
                found.append(node)
            for child in node:
                walk(child)
        walk(root)
        return found

    def tiles(self):
        """The sixteen tile buttons in index order. The buttons live as long as the window, so
        they are looked up once."""
        if self._tiles is None:
            try:
                found = self._all(self.frame(), self.pyatspi.ROLE_PUSH_BUTTON)
            except LookupError:
                return []
            if len(found) != 16:
                return found
            self._tiles = found
        return self._tiles

    def captions(self):
        return [tile.name for tile in self.tiles()]

    def extents(self, accessible):
        """Where `accessible` is on the screen, in the screen's pixels."""
        box = accessible.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        ratio = self._extents_ratio()
        return Rect(nearest(box.x * ratio), nearest(box.y * ratio), nearest(box.width * ratio),
                    nearest(box.height * ratio))

    def _extents_ratio(self):
        """Screen pixels per pixel of the accessible extents: Qt 6.4 reports extents in the
        window's own pixels on a scaled screen; measured once against the X window."""
        if self.scale == 1 or self.window is None:
            return 1
        if self._ratio is None:
            box = self.frame().queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
            measured = self.client_geometry().width / box.width
            self._ratio = min((1, self.scale), key=lambda ratio: abs(ratio - measured))
        return self._ratio

    def viewport(self):
        """The client area that shows the scrolling contents."""
        if self._viewport is None:
            self._viewport = self.tiles()[0].parent.parent
        return self.extents(self._viewport)

    def contents_origin(self):
        return self.extents(self.tiles()[0].parent)

    def tile_place(self, index):
        """Where tile `index` lies on the screen, in view or not: the contents scroll as one
        piece, and the tiles keep their grid in them. (A tile's own extents are only its part
        in view.)"""
        origin = self.contents_origin()
        column, row = (index - 1) % 4 + 1, (index - 1) // 4 + 1
        return Rect(origin.x + nearest(23 * column * self.scale),
                    origin.y + nearest(22 * row * self.scale),
                    nearest(23 * self.scale), nearest(22 * self.scale))

    def scroll_bars(self):
        """The scroll bars shown, as {"horizontal": accessible, "vertical": accessible}."""
        bars = {}
        for bar in self._all(self.frame(), self.pyatspi.ROLE_SCROLL_BAR):
            if not bar.getState().contains(self.pyatspi.STATE_SHOWING):
                continue
            box = self.extents(bar)
            bars["horizontal" if box.width > box.height else "vertical"] = bar
        return bars

    def settled_scroll_bars(self, expected):
        """The set of scroll bars shown ("horizontal", "vertical") once it is `expected`, or
        the last seen when it never is: the program lays its window out as it hears of the
        window's size, a moment after the X server has given it."""
        return settled(lambda: set(self.scroll_bars()), lambda bars: bars == expected,
                       what="the scroll bars")

    def message_box(self):
        """The open congratulation box, or None."""
        from gi.repository import GLib  # imported with pyatspi, after its set-up

        for child in self.app:
            try:
                if (child is not None and child.getRole() == self.pyatspi.ROLE_ALERT
                        and child.getState().contains(self.pyatspi.STATE_SHOWING)):
                    return child
            except GLib.GError:
                continue  # a box that closed while it was being looked at
        return None

    def ok_button(self, box):
        """The box's OK button."""
        [button] = [node for node in self._all(box, self.pyatspi.ROLE_PUSH_BUTTON)
                    if node.name == "OK"]
        return button

    def message_text(self, box):
        labels = [label.name for label in self._all(box, self.pyatspi.ROLE_LABEL) if label.name]
        return labels

    def menu_item(self, name):
        for node in self._all(self.app, self.pyatspi.ROLE_MENU_ITEM):
            if node.name == name:
                return node
        raise LookupError(name)

    def showing(self, name):
        """The menu item `name` while it is on the screen, or None."""
        item = self.menu_item(name)
        return item if item.getState().contains(self.pyatspi.STATE_SHOWING) else None

    # -- X ----------------------------------------------------------------------------------
    def windows(self):
        """The program's managed top-level windows: the main window and any open box."""
        return windows_of(self.desktop, self.process.pid)

    def box_window(self):
        """The X window of the open message box."""
        others = [window for window in self.windows() if window != self.window]
        return others[0] if len(others) == 1 else None

    def client_geometry(self, window=None):
        return client_geometry(self.desktop, window or self.window)

    def frame_extents(self, window=None):
        return frame_extents(self.desktop, window or self.window)

    def outer_geometry(self, window=None):
        return outer_geometry(self.desktop, window or self.window)

    def resize(self, width, height, placed_at=DESIGNED):
        """Gives the window's client area this size, as a player dragging its border would,
        once the program has placed the window where it belongs (`placed_at`): that placement
        follows the window manager's frame, and a resize before it would be undone."""
        if not self._placed:
            self.settled_outer_geometry(placed_at)
            self._placed = True
        self.xdotool("windowsize", "--sync", int(self.window, 16), width, height)

    def settled_outer_geometry(self, expected, window=None):
        """The window's outer geometry once it is `expected`, or the last one seen when it
        never becomes that."""
        return self._settled(lambda outer: outer == expected, window)

    def settled_centred_geometry(self, window, within=2, read=None):
        """The window's outer geometry (as `read(window)` reads it, by default outer_geometry)
        once it is centred on the screen to `within` pixels, or the last one seen when it never
        is."""
        width, height = self.desktop.size
        return self._settled(
            lambda outer: abs(outer.x + outer.width / 2 - width / 2) <= within
            and abs(outer.y + outer.height / 2 - height / 2) <= within, window, read=read)

    def _settled(self, placed, window, timeout=10, read=None):
        # The program places a window again as soon as the window manager has said what frame
        # it gave it, which may come a moment after the window is listed.
        read = read or self.outer_geometry
        return settled(lambda: read(window or self.window), placed, timeout=timeout,
                       what="the window's place")

    def shown_geometry(self, window=None):
        """The window as the player sees it, read off the screen (frame_on_screen)."""
        return frame_on_screen(self.desktop, window or self.window)

    def settled_shown_geometry(self, expected, window=None):
        """The window as the screen shows it once that is `expected`, or the last one seen when
        it never is: a compositing window manager may show a window a while after it is
        placed. When it never is, the screen is kept among the artifacts (its path said on
        stderr), to show what the reading took for the frame."""
        shown = self._settled(lambda outer: outer == expected, window, read=self.shown_geometry)
        if shown != expected:
            os.makedirs(ARTIFACTS, exist_ok=True)
            path = os.path.join(ARTIFACTS, f"shown-{self.desktop.wm}-{os.getpid()}-"
                                           f"{shown.x}-{shown.y}-{shown.width}x{shown.height}.png")
            try:
                self.desktop.x("import", "-window", "root", path)
                print(f"player: the screen as it showed {shown}: {path}", file=sys.stderr)
            except (subprocess.SubprocessError, OSError):
                pass
        return shown

    def assert_first_shown_in_place(self, test, window=None, read=None):
        """`window` (the main window by default), standing where the screen shows it now, was
        shown there from the first: every place its frame has had since it was first mapped
        has the frame's corner where the player sees it now. Its size may have changed: a
        window manager that tells the frame only once it has framed the window frames it at
        the size first asked. Where the frame the X server reports is larger than the one
        the player sees (invisible resize borders, which mutter adds once it has mapped the
        frame), its corner now is the place's too; a frame not sized yet shows nothing: one
        narrower than the window it frames shows in the end (kwin maps its frames at 1 × 1,
        mutter 48 its frames at the screen's corner at a size of its own, 123 × 160, before
        it has placed and sized them; a compositing window manager shows a window only once
        it has). Where the screen cannot be read, `read(window)` reads where the player sees
        it."""
        window = window or self.window
        visible = (read or self.shown_geometry)(window)
        places = [place for place in self.showings.places(window)
                  if place[2] >= visible.width and place[3] > 1]
        test.assertTrue(places, f"{window} was never seen shown")
        corners = {(visible.x, visible.y), places[-1][:2]}
        test.assertEqual([place for place in places if place[:2] not in corners], [],
                         f"under {self.desktop.wm}, {window} was shown at {places} (x, y, width, "
                         f"height); the player sees it at {visible}")

    def wait_input_handled(self, window=None):
        """Waits until the program has handled every X event that reached `window` (the main
        window by default) so far."""
        self.showings.answered(window or self.window)

    def stacking(self):
        """The managed windows from the bottom of the stack to the top."""
        out = self.desktop.x("xprop", "-root", "_NET_CLIENT_LIST_STACKING")
        return re.findall(r"0x[0-9a-f]+", out)

    def active_window(self):
        out = self.desktop.x("xprop", "-root", "_NET_ACTIVE_WINDOW")
        found = re.findall(r"0x[0-9a-f]+", out)
        return found[0] if found else None

    def xprop(self, name):
        return self.desktop.x("xprop", "-id", self.window, name)

    def screenshot(self, name, rect=None):
        os.makedirs(ARTIFACTS, exist_ok=True)
        rect = rect or self.outer_geometry()
        path = os.path.join(ARTIFACTS, name)
        self.desktop.x("import", "-window", "root", "-crop",
                       f"{rect.width}x{rect.height}+{rect.x}+{rect.y}", "+repage", path)
        return path

    def enlarged_places(self):
        """Where "Meni" is, then the window enlarged until it shows everything: where the tiles
        lie together and where the label is, each on the screen."""
        meni = self.extents(self.menu_item("Meni"))
        self.resize(400, 300)
        wait_for(lambda: not self.scroll_bars(), what="both bars to vanish")
        grid = self.tile_place(1)
        grid.width, grid.height = 4 * grid.width, 4 * grid.height
        [label] = self._all(self.frame(), self.pyatspi.ROLE_LABEL)
        return meni, grid, self.extents(label)

    def settled_picture(self, name, rect):
        """A screenshot of `rect`, a part of the window's client area, taken once the screen
        shows there exactly what the program has drawn in its window (read from the X server
        apart from the screen), three times in a row, a fifth of a second apart. A compositing
        window manager may show a window some time after it is mapped, and then grow it into
        place; a window manager's tooltip for its close box, left where the pointer rests, may
        lie over the client area: the pointer is moved off to the screen's corner first.
        A screen that never shows the program's settled drawing is a DesktopFault."""
        self.xdotool("mousemove", 8, self.desktop.size[1] - 8)
        client = self.client_geometry()
        inside = rect.translated(-client.x, -client.y)
        assert Rect(0, 0, client.width, client.height).contains(inside), (rect, client)
        own_path = os.path.join(ARTIFACTS, f"drawn-{name}")
        taken = []
        last_shown = []
        last_drawn = []

        def settled():
            shown = Picture(self.screenshot(name, rect))
            last_shown[:] = [shown]
            self.desktop.x("import", "-window", self.window, "-crop",
                           f"{inside.width}x{inside.height}+{inside.x}+{inside.y}", "+repage",
                           own_path, check=True)
            drawn = Picture(own_path)
            last_drawn[:] = [*last_drawn[-2:], drawn]
            taken.append(shown if shown == drawn else None)
            last = taken[-3:]
            return len(last) == 3 and None not in last and last[0] == last[1] == last[2]
        # mutter composites on the processor under Xvfb, and on a busy machine it has shown a
        # new window's client area all black for the whole of a ten seconds' wait.
        try:
            wait_for(settled, timeout=30, interval=0.2 * SLOWNESS,
                     what="the screen to show the window's drawing")
        except TimeoutError as error:
            colours = last_shown[0].region(0, 0, last_shown[0].width, last_shown[0].height)
            seen = f"only {colours.pop()}" if len(colours) == 1 else f"{len(colours)} colours"
            message = f"{error}: the screen showed {seen} there ({self.state()})"
            # Where the program's own drawing had settled, the screen lacked only the
            # compositor's part.
            steady = len(last_drawn) == 3 and last_drawn[0] == last_drawn[1] == last_drawn[2]
            raise (DesktopFault if steady else TimeoutError)(message) from None
        return taken[-1]

    # -- acting -----------------------------------------------------------------------------
    def xdotool(self, *args):
        """Runs xdotool with `args` and, unless they leave a button or a key held on purpose,
        waits until the X server has taken the events they faked: the next command's moves
        then come after them, and so does what the test looks for."""
        self.desktop.x("xdotool", *[str(a) for a in args], check=True)
        if (args.count("mousedown") <= args.count("mouseup")
                and args.count("keydown") <= args.count("keyup")):
            self.desktop.input_taken()

    def click_at(self, x, y, button=1):
        # No --sync: it waits for a pointer motion that never comes when the pointer is already
        # there. xdotool moves the pointer at once and fakes the click after it.
        self.xdotool("mousemove", x, y, "click", "--delay", 0, button)

    def activate(self):
        self.xdotool("windowactivate", "--sync", int(self.window, 16))

    def keys(self, *names):
        self.activate()
        for name in names:
            self.xdotool("key", "--delay", 0, name)

    def scroll_into_view(self, tile_index):
        """Turns the mouse wheel over the view (its sideways buttons for sideways) until
        tile `tile_index` is wholly in view. Not the bars' arrows: an arrow held longer than
        its repeat delay, as a busy machine can make a click seem, scrolls again after its
        click has been seen to scroll, and the tile would then be clicked where it was."""
        for _ in range(200):
            tile = self.tile_place(tile_index)
            origin = self.contents_origin()
            view = self.viewport()
            if view.contains(tile):
                return
            # X's wheel buttons: 4 up, 5 down, 6 left, 7 right.
            if tile.bottom > view.bottom:
                button = 5
            elif tile.y < view.y:
                button = 4
            elif tile.right > view.right:
                button = 7
            elif tile.x < view.x:
                button = 6
            else:
                raise AssertionError(f"tile {tile_index} cannot be scrolled into view")
            self.click_at(*view.centre, button=button)
            # Each turn is seen to scroll before the view is judged again: a place read while
            # a turn is still on its way is the one before it.
            wait_for(lambda: self.contents_origin() != origin, what="the contents to scroll")
        raise AssertionError(f"tile {tile_index} never came into view")

    def click_box_button(self, box, name):
        """Clicks button `name` of message box `box` where the player sees it: once the box
        stands where the program puts it (it may move it once the window manager has told its
        frame) and the accessibility tree shows the button inside it."""
        window = wait_for(self.box_window, what="the box's window")
        self.settled_centred_geometry(window)
        button = next(b for b in self._all(box, self.pyatspi.ROLE_PUSH_BUTTON) if b.name == name)

        def inside():
            place = self.extents(button)
            return place if self.client_geometry(window).contains(place) else None
        self.click_at(*wait_for(inside, what=f"the box's {name} in the box").centre)

    def click_close_box(self):
        """Clicks the close box in the main window's frame."""
        dx, dy = CLOSE_BOX[self.desktop.wm]
        outer = self.outer_geometry()
        # Onto the button from beside it and pressed a moment later, as a hand does: mutter
        # acts on a button only once it has seen the pointer enter it, on its next frame.
        self.xdotool("mousemove", outer.right + dx - 30, outer.y + dy + 60, "sleep", HAND_PAUSE,
                     "mousemove", outer.right + dx, outer.y + dy,
                     "sleep", HAND_PAUSE, "mousedown", 1, "sleep", HAND_PAUSE, "mouseup", 1)

    def click_tile(self, index):
        self.scroll_into_view(index)
        x, y = self.tile_place(index).centre
        self.click_at(x, y)

    def play(self, index):
        """Clicks tile `index` and returns the board as read after it: once it shows the
        click's slide where the rules say the click slides a tile (or the last read when it
        never does), at once where they say it does nothing. The program takes clicks in
        order, so a click that must do nothing is proven to have done nothing by the next
        click that slides."""
        before = self.captions()
        expected = predict(before, index)
        self.click_tile(index)
        if expected == before:
            return self.captions()
        return settled(self.captions, lambda captions: captions == expected, timeout=5,
                       what=f"tile {index} to slide")

    def wait_message_box(self, timeout=5):
        return wait_for(self.message_box, timeout=timeout, what="the message box")

    def play_to_the_win(self, check_each=None):
        """Plays the board into order and returns the congratulation box. `check_each` is
        called after every click but the last."""
        expected = self.captions()
        clicks = solve(expected)
        for index in clicks[:-1]:
            expected = predict(expected, index)
            board = self.play(index)
            if board != expected:
                raise AssertionError(f"after a click on tile {index} the board is {board}, "
                                     f"not {expected}")
            if check_each:
                check_each()
        self.click_tile(clicks[-1])
        return self.wait_message_box()
