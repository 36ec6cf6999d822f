"""The Windows pelmaro under Wine on a private X server, seen and played as a player would.

Each Session has an X server (Xvfb) and a Wine prefix of its own, copied from the build's
pristine one; everything it starts is ended by its id. The game is played with real pointer
and keyboard events from xdotool; it is read by window_reader.exe (the window tree and what a
Windows screen reader sees, run in the same prefix) and from the screen's pixels.
"""

import json
import math
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
from fractions import Fraction

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import desktop
import player

# What the Linux end-to-end tests already know of the game and of waiting, shared.
STARTUP, SOLVED, Rect, predict, solve = (player.STARTUP, player.SOLVED, player.Rect,
                                         player.predict, player.solve)
settled, wait_for = desktop.settled, desktop.wait_for

EXE = os.environ.get("PELMARO_EXE", "pelmaro.exe")
INSPECT = os.environ.get("PELMARO_INSPECT", "window_reader.exe")
PRISTINE_PREFIX = os.environ.get("PELMARO_WINE_PREFIX", "")
ARTIFACTS = os.environ.get("PELMARO_ARTIFACTS") or os.path.join(tempfile.gettempdir(),
                                                                "pelmaro-windows-artifacts")
SCREEN = (1024, 768)

# The layout's own numbers: a tile's size and the outer size and place the window opens with.
TILE = (23, 22)
OPENED = Rect(273, 170, 138, 154)

# Window styles and MSAA roles, as Windows' headers number them.
WS_VISIBLE = 0x10000000
WS_DISABLED = 0x08000000
WS_CAPTION = 0x00C00000
WS_MINIMIZE = 0x20000000
WS_MAXIMIZE = 0x01000000
SW_SHOWNORMAL = 1
SW_SHOWMAXIMIZED = 3
SW_SHOWMINNOACTIVE = 7
ROLE_CLIENT = 0x0A
ROLE_PUSHBUTTON = 0x2B
ROLE_STATICTEXT = 0x29
STATE_UNAVAILABLE = 0x1
STATE_FOCUSABLE = 0x100000


def rect_of(ltrb):
    """A Rect from Windows' left, top, right, bottom."""
    left, top, right, bottom = ltrb
    return Rect(left, top, right - left, bottom - top)


class Picture:
    """The screen's pixels, read from the X server as a binary PPM."""

    def __init__(self, data):
        magic, size, depth, self.raw = data.split(b"\n", 3)
        assert magic == b"P6" and depth == b"255", (magic, depth)
        self.width, self.height = map(int, size.split())

    def __call__(self, x, y):
        at = (y * self.width + x) * 3
        return tuple(self.raw[at:at + 3])

    def dark(self, rect, below=96):
        """The places in `rect` (screen coordinates) whose every channel is under `below`."""
        return {(x, y) for y in range(rect.y, rect.bottom) for x in range(rect.x, rect.right)
                if max(self(x, y)) < below}

    def crop(self, rect):
        """The pixels of `rect`, row by row, to compare one place with another."""
        return tuple(self(x, y) for y in range(rect.y, rect.bottom)
                     for x in range(rect.x, rect.right))

    def text(self, rect):
        """The places in `rect` whose colour stands out from the commonest one there, the
        background: text, whether dark on light or light on a highlight."""
        counts = {}
        for y in range(rect.y, rect.bottom):
            for x in range(rect.x, rect.right):
                counts[self(x, y)] = counts.get(self(x, y), 0) + 1
        background = max(counts, key=counts.get)
        return {(x, y) for y in range(rect.y, rect.bottom) for x in range(rect.x, rect.right)
                if sum(abs(a - b) for a, b in zip(self(x, y), background)) > 240}

    def colours(self, rect):
        return {self(x, y) for y in range(rect.y, rect.bottom) for x in range(rect.x, rect.right)}


def bounds(points):
    """The smallest Rect holding `points`, or None."""
    if not points:
        return None
    xs = [x for x, _ in points]
    ys = [y for _, y in points]
    return Rect(min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)


def inset(rect, by):
    return Rect(rect.x + by, rect.y + by, rect.width - 2 * by, rect.height - 2 * by)


def caption_pixels(screen, reading, index):
    """The dark pixels inside tile `index`'s face, within its 3D edges: its caption's."""
    return screen.dark(inset(reading.place(index), 3))


def shown_captions(screen, reading):
    """For each tile wholly in view, by index, whether the screen shows text on its face."""
    view = reading.view()
    return {index: bool(caption_pixels(screen, reading, index))
            for index in range(1, 17) if view.contains(reading.place(index))}


class Session:
    """An X server and a Wine prefix; use it as a context manager. `registry` holds
    (key, value, type, data) to set in the prefix before anything runs."""

    def __init__(self, registry=()):
        self.registry = registry
        self.processes = []
        self.folder = None
        self.display = None

    def __enter__(self):
        try:
            # Beside the pristine prefix: hard links need the same file system.
            self.folder = tempfile.mkdtemp(prefix="pelmaro-wine-",
                                           dir=os.path.dirname(os.path.abspath(PRISTINE_PREFIX)))
            self._copy_prefix()
            self._start_x()
            # Kept running until the session ends: each program then starts in a fraction of
            # a second, and the session's processes end with it at once.
            self.processes.append(subprocess.Popen(
                ["wineserver", "--persistent", "--foreground"], env=self.env,
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True))
            for key, value, kind, data in self.registry:
                self.wine("reg", "add", key, "/v", value, "/t", kind, "/d", str(data), "/f")
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()

    @property
    def prefix(self):
        return os.path.join(self.folder, "prefix")

    def _copy_prefix(self):
        """The pristine prefix, copied by hard links but for the registry: wineserver writes
        a registry file anew and renames it over the old one, and nothing else of a prefix is
        written in place, so the links leave the pristine prefix as it was. Some 700 MB,
        copied in about a second."""
        if not PRISTINE_PREFIX or not os.path.isfile(
                os.path.join(PRISTINE_PREFIX, ".pelmaro-ready")):
            raise RuntimeError(f"no ready Wine prefix at {PRISTINE_PREFIX!r}: run the "
                               "windows.prefix test (or wine-run.sh) first")
        subprocess.run(["cp", "-al", PRISTINE_PREFIX, self.prefix], check=True)
        for name in ("system.reg", "user.reg", "userdef.reg"):
            path = os.path.join(self.prefix, name)
            if os.path.exists(path):
                os.unlink(path)
                shutil.copy2(os.path.join(PRISTINE_PREFIX, name), path)

    def _start_x(self):
        def spawn(argv, **kwargs):
            process = subprocess.Popen(argv, start_new_session=True, **kwargs)
            self.processes.append(process)
            return process
        _, self.display = desktop.start_xvfb(SCREEN, spawn, options=("-nocursor",))

    @property
    def env(self):
        env = dict(os.environ)
        env.update(DISPLAY=self.display, WINEPREFIX=self.prefix, WINEDEBUG="-all",
                   WINEDLLOVERRIDES="mscoree,mshtml=")
        env.pop("WAYLAND_DISPLAY", None)
        return env

    def wine(self, *args, timeout=60):
        """Runs a Windows program to its end and returns its output. The output goes through
        a file, not a pipe: the Wine processes a first program starts (wineserver, the
        desktop's explorer) keep its standard output open long after it has ended."""
        with tempfile.TemporaryFile() as out:
            subprocess.run(["wine", *map(str, args)], env=self.env, stdout=out,
                           stderr=subprocess.DEVNULL, timeout=timeout, check=True)
            out.seek(0)
            return out.read()

    def start(self, *args):
        process = subprocess.Popen(["wine", *map(str, args)], env=self.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   start_new_session=True)
        self.processes.append(process)
        return process

    def inspect(self, name):
        """What the window tree and a screen reader see of the windows of program `name`. A
        reading that fails is taken once more: a window that goes while it is read (a box
        closing) can end the reader; a second failure is the test's."""
        try:
            out = self.wine(INSPECT, name, timeout=30)
        except subprocess.CalledProcessError as failed:
            print(f"winplay: the window reader ended with {failed.returncode}; reading again",
                  file=sys.stderr)
            out = self.wine(INSPECT, name, timeout=30)
        return json.loads(out)

    def x(self, *args):
        return subprocess.run(list(map(str, args)), env=self.env, capture_output=True,
                              timeout=30, check=True).stdout

    def xdotool(self, *args):
        self.x("xdotool", *args)

    def screen(self):
        return Picture(self.x("import", "-window", "root", "-depth", "8", "ppm:-"))

    def save_screen(self, name):
        os.makedirs(ARTIFACTS, exist_ok=True)
        path = os.path.join(ARTIFACTS, name)
        try:
            self.x("import", "-window", "root", path)
        except (subprocess.SubprocessError, OSError):
            return None
        return path

    def close(self):
        if self.folder and os.path.isdir(self.prefix):
            try:
                subprocess.run(["wineserver", "-k"], env=self.env, timeout=30,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                subprocess.run(["wineserver", "-w"], env=self.env, timeout=30,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            except subprocess.TimeoutExpired:
                pass
        for process in reversed(self.processes):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
            process.wait()
        self.processes.clear()
        if self.folder:
            shutil.rmtree(self.folder, ignore_errors=True)
            self.folder = None


def x_windows_named(session, title):
    """The mapped X windows titled `title`, as the X server places them: Wine draws a
    window's frame itself, so its X window is its whole outer rectangle (at the reading's
    x_scale())."""
    try:
        ids = session.x("xdotool", "search", "--onlyvisible", "--name",
                        "^" + re.escape(title) + "$").decode().split()
    except subprocess.CalledProcessError:
        return []
    found = []
    for window in ids:
        info = session.x("xwininfo", "-id", window).decode()
        values = dict(re.findall(r"(Absolute upper-left X|Absolute upper-left Y|Width|Height)"
                                 r":\s+(-?\d+)", info))
        found.append(Rect(*(int(values[key]) for key in (
            "Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))))
    return found


class Reading:
    """One reading of the game's windows by the inspector."""

    def __init__(self, data):
        self.data = data
        self.metrics = data["metrics"]
        self.windows = data["windows"]

    @property
    def main(self):
        """The main window: the visible top-level window that holds the tile "15". (The
        program may keep other top-level windows of its own, such as one that stands for
        the application.)"""
        found = [w for w in self.windows if w["visible"] and w["class"] not in ("#32770",
                                                                                "#32768")
                 and any(c["text"] == "15" for c in w["children"])]
        return found[0] if len(found) == 1 else None

    @property
    def game_window(self):
        """The top-level window that holds the tile "15", shown or not."""
        found = [w for w in self.windows if w["class"] not in ("#32770", "#32768")
                 and any(c["text"] == "15" for c in w["children"])]
        return found[0] if len(found) == 1 else None

    @property
    def application(self):
        """The window that owns the game's window: the one that stands for the program on
        the taskbar."""
        game = self.game_window
        if not game or not game["owner"]:
            return None
        return next((w for w in self.windows if w["hwnd"] == game["owner"]), None)

    @property
    def box(self):
        found = [w for w in self.windows if w["visible"] and w["class"] == "#32770"]
        return found[0] if found else None

    @property
    def popup(self):
        found = [w for w in self.windows if w["visible"] and w["class"] == "#32768"]
        return found[0] if found else None

    def tiles(self):
        """The sixteen tiles: the main window's controls of the class the tile "15" has."""
        main = self.main
        if not main:
            return []
        children = main["children"]
        marked = [c for c in children if c["text"] == "15"]
        if len(marked) != 1:
            return []
        return [c for c in children if c["class"] == marked[0]["class"]
                and c["parent"] == marked[0]["parent"]]

    def contents(self):
        """The window the tiles lie in, with its scroll bars: the main window itself or a
        control of it."""
        tiles = self.tiles()
        if not tiles:
            return None
        parent = tiles[0]["parent"]
        main = self.main
        if parent == main["hwnd"]:
            return main
        return next(c for c in main["children"] if c["hwnd"] == parent)

    def origin(self):
        """Where the contents' point (0, 0) is on the screen: the client area's corner, less
        how far the contents are scrolled."""
        client = self.view()
        dx, dy = self.scrolled()
        return client.x - dx, client.y - dy

    def scrolled(self):
        """How far the contents are scrolled, across and down. Wine does not let another
        process read a window's scroll bars (GetScrollInfo fails), so where they can be read
        they are the answer, and elsewhere the tiles tell it: the top left one stands a
        tile's size from the contents' corner. board() then finds every other tile only if
        all stand where that puts them."""
        contents = self.contents()
        read = [contents[bar]["pos"] if contents[bar]["read"] else None
                for bar in ("hscroll", "vscroll")]
        if None not in read:
            return tuple(pos if shown else 0
                         for pos, shown in zip(read, self.bars().values()))
        client = self.view()
        places = [rect_of(tile["rect"]) for tile in self.tiles()]
        return (client.x + TILE[0] - min(p.x for p in places),
                client.y + TILE[1] - min(p.y for p in places))

    def bars(self):
        """Which scroll bars show, as the window's geometry tells: a bar takes its width (as
        the system metrics give it) from the client area, inside the frame, whose width the
        window's left edge shows."""
        contents = self.contents()
        outer = rect_of(contents["rect"])
        client = self.view()
        frame = client.x - outer.x
        beside = outer.right - frame - client.right
        below = outer.bottom - frame - client.bottom
        bars = {"hscroll": below == self.metrics["cyhscroll"],
                "vscroll": beside == self.metrics["cxvscroll"]}
        for bar, shown in bars.items():
            if not shown and (beside if bar == "vscroll" else below) != 0:
                raise AssertionError(f"the client area is neither with nor without {bar}: "
                                     f"outer {outer}, client {client}, {self.metrics}")
        return bars

    def bar_arrow(self, bar, forward):
        """The centre of a shown scroll bar's arrow button, which is as long as the bar is
        wide."""
        client = self.view()
        if bar == "vscroll":
            size = self.metrics["cxvscroll"]
            x = client.right + size // 2
            return x, (client.bottom - size // 2 - 1 if forward else client.y + size // 2)
        size = self.metrics["cyhscroll"]
        y = client.bottom + size // 2
        return (client.right - size // 2 - 1 if forward else client.x + size // 2), y

    def place(self, index):
        """Where the tile of board index `index` (1 to 16) is on the screen: column and row
        1 to 4, each a tile's size from the contents' origin."""
        x, y = self.origin()
        column, row = (index - 1) % 4 + 1, (index - 1) // 4 + 1
        return Rect(x + TILE[0] * column, y + TILE[1] * row, *TILE)

    def board(self):
        """The captions by board index, each read from the tile that stands at that index's
        place; None where no single tile of the size stands there."""
        tiles = self.tiles()
        if len(tiles) != 16:
            return None
        by_place = {}
        for tile in tiles:
            by_place.setdefault(tuple(tile["rect"]), []).append(tile["text"])
        board = []
        for index in range(1, 17):
            p = self.place(index)
            found = by_place.get((p.x, p.y, p.right, p.bottom), [])
            if len(found) != 1:
                return None
            board.append(found[0])
        return board

    def view(self):
        """The part of the screen where the contents show: their client area."""
        return rect_of(self.contents()["client"])

    def far_edges(self):
        """The right-most and bottom-most edges on the screen of the contents' shown
        controls: where the contents end, whichever control reaches furthest (the label's
        width is its text's, which differs with the fonts Wine has)."""
        contents = self.contents()
        shown = [rect_of(c["rect"]) for c in self.main["children"]
                 if c["parent"] == contents["hwnd"] and c["visible"]]
        return max(r.right for r in shown), max(r.bottom for r in shown)

    def x_scale(self):
        """How many of the X server's pixels one of Windows' screen pixels takes, across and
        down. One, unless Wine shows a screen of its own size: Wine 10 at a higher logical
        resolution tells a program aware of the resolution for the whole system, not per
        monitor, a screen as much larger (1536 x 1152 at 144 dpi), and shrinks what it draws
        onto the X server's. The reader and the program are both aware per monitor, so for
        them it is one."""
        return (Fraction(SCREEN[0], self.metrics["cxscreen"]),
                Fraction(SCREEN[1], self.metrics["cyscreen"]))

    def on_x(self, x, y):
        """The X server's pixel that shows Windows' screen point (x, y): where xdotool points
        at it."""
        across, down = self.x_scale()
        return math.floor(x * across), math.floor(y * down)


class Game:
    """The program run in a Session. `exe` is a path; `name` the name it runs by."""

    def __init__(self, session, exe=EXE, show=None):
        self.session = session
        self.exe = exe
        self.name = os.path.basename(exe)
        # None, or the show command (SW_SHOWNORMAL, ...) the program is started with, as a
        # shortcut starts it: the request it finds in its STARTUPINFO.
        self.show = show
        self.process = None
        self.last = None

    def __enter__(self):
        if self.show is None:
            self.process = self.session.start(self.exe)
        else:
            # The starter, in the game's process group, lasts as long as the game.
            self.process = self.session.start(INSPECT, "--start", self.show,
                                              "Z:" + os.path.abspath(self.exe).replace("/", "\\"))
        if self.show == SW_SHOWMINNOACTIVE:
            self.wait(lambda r: r.application, what="the game's windows")
        else:
            self.wait(lambda r: r.main and r.board(), what="the game's window and its board")
        return self

    def __exit__(self, *exc):
        if exc[0] is not None:
            self.session.save_screen(f"{self.name}-{int(time.time() * 1000)}.png")
        if self.process and self.process.poll() is None:
            try:
                os.killpg(self.process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            self.process.wait()

    def read(self):
        self.last = Reading(self.session.inspect(self.name))
        return self.last

    def wait(self, accept, timeout=20, what="a reading"):
        """Reads until `accept` takes the reading; returns it. The pointer's place is asked
        each time: a question to the X server makes it deliver input it still holds."""
        def taken():
            self.session.xdotool("getmouselocation")
            reading = self.read()
            return reading if accept(reading) else None
        try:
            return wait_for(taken, timeout=timeout, interval=0.05, what=what)
        except TimeoutError as error:
            shot = self.session.save_screen(f"{self.name}-timeout-{int(time.time() * 1000)}.png")
            board = self.last.board() if self.last and self.last.main else None
            raise AssertionError(f"{error}; last board {board}, screen {shot}") from None

    def board(self):
        return self.wait(lambda r: r.main and r.board(), what="the board").board()

    # -- acting ---------------------------------------------------------------------------
    def click_at(self, x, y, button=1):
        """Clicks Windows' screen point (x, y), placed on the X server as the last reading's
        metrics tell."""
        self.session.xdotool("mousemove", *self.last.on_x(x, y), "click", "--delay", 0, button)

    def click_tile(self, index, reading=None):
        reading = reading or self.read()
        place = reading.place(index)
        assert reading.view().contains(place), (index, place, reading.view())
        self.click_at(*place.centre)

    def play(self, index):
        """Clicks the tile at `index` where it must move, and waits to see it moved."""
        before = self.board()
        expected = predict(before, index)
        assert expected != before, f"tile {index} cannot move on {before}"
        self.click_tile(index)
        self.wait(lambda r: r.board() == expected, what=f"tile {index} to slide")
        return expected

    def play_all(self, indices):
        """Clicks the tiles at `indices` one after another in a single stream of input, each
        where it stands at the start (the tiles keep their places as they slide), and waits
        for the board they lead to."""
        reading = self.read()
        expected = reading.board()
        moves = []
        for index in indices:
            place = reading.place(index)
            assert reading.view().contains(place), (index, place, reading.view())
            moves += ["mousemove", *reading.on_x(*place.centre), "click", "--delay", 0, 1]
            expected = predict(expected, index)
        self.session.xdotool(*moves)
        return expected

    def keys(self, *names):
        for name in names:
            self.session.xdotool("key", "--delay", 0, name)

    def enlarge(self, by=(150, 150)):
        """Drags the window's bottom right corner outward by `by` (the X server's pixels, at
        least as many of Windows'), as a player makes it bigger, and waits for the new size."""
        reading = self.read()
        outer = rect_of(reading.main["rect"])
        # Inside the sizing border, which is at least three pixels thick.
        x, y = reading.on_x(outer.right - 2, outer.bottom - 2)
        self.session.xdotool("mousemove", x, y, "mousedown", 1,
                             "mousemove", x + by[0] // 2, y + by[1] // 2,
                             "mousemove", x + by[0], y + by[1], "mouseup", 1)
        return self.wait(lambda r: r.main and rect_of(r.main["rect"]).width >= outer.width + by[0]
                         and rect_of(r.main["rect"]).height >= outer.height + by[1],
                         what="the window to grow")

    def wait_box(self):
        return self.wait(lambda r: r.box and any(c["id"] == 0xFFFF for c in r.box["children"]),
                         what="the message box")

    def wait_exit(self, timeout=20):
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            shot = self.session.save_screen(f"{self.name}-no-exit.png")
            raise AssertionError(f"the game did not end; screen {shot}") from None

    def solve(self):
        """Plays the board into order and waits for the congratulation box."""
        reading = self.enlarge()
        assert reading.view().contains(reading.place(16)), reading.view()
        clicks = solve(reading.board())
        self.play_all(clicks)
        return self.wait_box()


def box_text(box):
    return next(c["text"] for c in box["children"] if c["id"] == 0xFFFF)


def box_buttons(box):
    return [c for c in box["children"] if c["class"].lower() == "button" and c["visible"]]


def caption_button(window, metrics, from_right):
    """The centre of one of a window's caption buttons, counted from the right (0 the close
    box, 2 the minimise box of a window with all three), each SM_CXSIZE wide, inside the
    frame, whose width the window's own left edge shows."""
    outer = rect_of(window["rect"])
    frame = rect_of(window["client"]).x - outer.x
    return (outer.right - frame - metrics["cxsize"] * from_right - metrics["cxsize"] // 2 - 1,
            outer.y + frame + metrics["cycaption"] // 2)


def caption_close_box(window, metrics):
    return caption_button(window, metrics, 0)


class SessionCase(unittest.TestCase):
    """Test cases sharing one Session (X server and prefix) per class; each case starts the
    game afresh with `self.game()`. A class sets REGISTRY for its prefix."""

    REGISTRY = ()

    @classmethod
    def setUpClass(cls):
        cls.session = Session(cls.REGISTRY).__enter__()
        cls.addClassCleanup(cls.session.close)

    def game(self, exe=EXE, show=None):
        game = Game(self.session, exe, show)
        self.enterContext(game)
        # Run before the game is ended, which the line above has arranged.
        self.addCleanup(self._screen_on_failure, game)
        return game

    def _screen_on_failure(self, game):
        """The screen as the failure left it, while the game still shows."""
        # The result, as unittest has it (3.11 on reports each failure at once).
        result = getattr(self._outcome, "result", None)
        failed = result is not None and any(
            test is self or getattr(test, "test_case", None) is self
            for test, _ in result.failures + result.errors)
        if failed:
            path = self.session.save_screen(f"{self.id()}-{int(time.time() * 1000)}.png")
            print(f"\nscreen at the failure: {path}", file=sys.stderr)

    def assertBoardAfter(self, game, before, expected, what):
        """Waits for the board to change from `before` and checks it became `expected`: the
        change is the event that says the clicks before it have all been taken."""
        reading = game.wait(lambda r: r.board() and r.board() != before, what=what)
        self.assertEqual(reading.board(), expected, what)
        return reading
