"""Play: how soon a click is answered on the screen, and what a long game costs, for pelmaro
and its peer side by side on one private desktop.

The desktop is the start-up benchmark's (Xvfb, openbox, a private session bus, no
accessibility bus). openbox keeps its stock mouse bindings: every press focuses and raises the
window under it, which it does, and the X server with it, within the time measured. Before each
timed click its window is made active, so that no repaint for a change of focus is taken for
the answer. Clicks are real pointer events, made with the XTest extension; the screen is
watched with the DAMAGE extension on each program's window.

click → repaint: each click is timed from the moment the X server has taken the event that
acts — the release for pelmaro, whose tiles act like push buttons when the mouse button is let
go over them; the press for sgt-fifteen, which moves its tiles on the press and then animates
them — to the first damage that reaches the clicked cell. Clicks that slide a tile (a neighbour
of the empty place) and clicks that do not (any other tile) alternate, and so do the programs,
click by click.

long game: resident memory and open file descriptors at its start (the timed clicks above
done), after the first thousand of LONG_CLICKS clicks on random cells (by then a new game has
been asked for, from the menu in pelmaro's case) and at the end, each a second after the
clicks stop; a new game every NEW_GAME_EVERY clicks, the programs taking turns a hundred clicks
at a time. Growth after the first thousand is what a long game adds; before it, each program
still meets parts of itself for the first time.

Usage: play.py CLICKS LONG_CLICKS pelmaro=COMMAND sgt-fifteen=COMMAND
"""

import os
import random
import select
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from desktop import Desktop
from startup import find_window, memory

from Xlib import X, XK, display as xdisplay
from Xlib.ext import damage, xtest

NEW_GAME_EVERY = 500
# How long a program may take to answer before a click counts as not repainted.
ANSWER_TIMEOUT = 0.5
# Quiet for this long: the program has finished answering (sgt-fifteen animates its moves).
SETTLED = 0.05

LIGHT = (255, 255, 255)


def pixels(window, width, height):
    image = window.get_image(0, 0, width, height, X.ZPixmap, 0xFFFFFFFF)
    data = image.data

    def at(x, y):
        if not (0 <= x < width and 0 <= y < height):
            return None
        offset = (y * width + x) * 4
        return (data[offset + 2], data[offset + 1], data[offset])
    return at


class Program:
    """One program under test: its window, the cells of its board, and where its empty place
    is."""

    def __init__(self, name, argv, desktop, conn):
        self.name = name
        self.conn = conn
        self.process = subprocess.Popen(argv, env=desktop.env, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.window = None
        deadline = time.monotonic() + 30
        while self.window is None:
            if time.monotonic() > deadline or self.process.poll() is not None:
                raise RuntimeError(f"{name} shows no window")
            time.sleep(0.05)
            self.window = find_window(conn, self.process.pid)
        self.damage = self.window.damage_create(damage.DamageReportDeltaRectangles)
        conn.sync()

    def origin(self):
        """The window's client area on the screen."""
        translated = self.window.translate_coords(self.conn.screen().root, 0, 0)
        return -translated.x, -translated.y

    def cell_rect(self, cell):
        column, row = cell % 4, cell // 4
        return (self.grid_x + column * self.cell_w, self.grid_y + row * self.cell_h,
                self.cell_w, self.cell_h)

    def centre(self, cell):
        x, y, w, h = self.cell_rect(cell)
        ox, oy = self.origin()
        return ox + x + w // 2, oy + y + h // 2

    def neighbours(self):
        row, column = divmod(self.hole, 4)
        return [r * 4 + c for r, c in ((row - 1, column), (row + 1, column), (row, column - 1),
                                        (row, column + 1)) if 0 <= r < 4 and 0 <= c < 4]

    def stays_put(self):
        """Cells whose click moves nothing."""
        return [cell for cell in range(16) if cell != self.hole and cell not in self.neighbours()
                and not self.moves_in_line(cell)]

    def moves_in_line(self, cell):
        return False

    def close(self):
        self.conn.damage_destroy(self.damage)
        self.conn.sync()
        self.process.terminate()
        self.process.wait(timeout=10)


class Pelmaro(Program):
    """The tiles are 23 × 22 from (23, 22) of the contents, below the menu bar; the first
    deal leaves the empty place bottom right. The window is enlarged to show every tile."""

    acts_on = X.ButtonRelease
    cell_w, cell_h = 23, 22

    def locate_board(self, desktop):
        desktop.x("xdotool", "windowsize", "--sync", str(self.window.id), "400", "300")
        time.sleep(0.5)
        geometry = self.window.get_geometry()
        at = pixels(self.window, geometry.width, geometry.height)
        # The first tile's top edge is the first light pixel down its left column.
        top = next(y for y in range(geometry.height) if at(24, y) == LIGHT)
        self.grid_x, self.grid_y = 23, top
        self.hole = 15

    def new_game(self, keys):
        keys("Alt_L+m", "n")
        self.hole = 15

    def moved(self, cell):
        if cell in self.neighbours():
            self.hole = cell


class SgtFifteen(Program):
    """Its cells are found on the screen (each tile's top edge is a light line); a click on
    any cell in line with the empty place slides the tiles between."""

    acts_on = X.ButtonPress

    def locate_board(self, desktop):
        deadline = time.monotonic() + 10
        while True:
            try:
                self.find_board()
                return
            except (IndexError, RuntimeError, ValueError):
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.2)  # not drawn yet

    def find_board(self):
        geometry = self.window.get_geometry()
        at = pixels(self.window, geometry.width, geometry.height)

        def edges(points):
            """Where light edges begin along each of `points`' lines; the empty place lacks
            its edge, but it is in one line at most."""
            found = set()
            for line in points:
                found |= {i for i, (here, before) in enumerate(zip(line[1:], line), start=1)
                          if here == LIGHT and before != LIGHT}
            found = sorted(found)
            step = min(b - a for a, b in zip(found, found[1:]))
            return found[0], step

        columns = [[at(x, y) for y in range(geometry.height)]
                   for x in (geometry.width // 8, 3 * geometry.width // 8)]
        self.grid_y, self.cell_h = edges(columns)
        rows = [[at(x, self.grid_y + (row * 2 + 1) * self.cell_h // 2)
                 for x in range(geometry.width)] for row in (0, 1)]
        self.grid_x, self.cell_w = edges(rows)
        self.hole = self.find_hole(at)

    def find_hole(self, at):
        """The one cell without a tile's light top edge."""
        empty = [cell for cell in range(16)
                 if at(self.cell_rect(cell)[0] + self.cell_w // 2, self.cell_rect(cell)[1]) != LIGHT]
        if len(empty) != 1:
            raise RuntimeError(f"sgt-fifteen's empty place not found: {empty}")
        return empty[0]

    def new_game(self, keys):
        keys("n")
        time.sleep(0.3)
        geometry = self.window.get_geometry()
        self.hole = self.find_hole(pixels(self.window, geometry.width, geometry.height))

    def moves_in_line(self, cell):
        return cell // 4 == self.hole // 4 or cell % 4 == self.hole % 4

    def moved(self, cell):
        if cell != self.hole and self.moves_in_line(cell):
            self.hole = cell


class Watcher:
    def __init__(self, conn):
        self.conn = conn
        self.keycodes = {}

    def _events(self, timeout):
        """Damage events within `timeout` seconds: (time seen, damage id, area)."""
        if not self.conn.pending_events():
            ready, _, _ = select.select([self.conn.fileno()], [], [], timeout)
            if not ready:
                return []
        seen = time.perf_counter()
        found = []
        while self.conn.pending_events():
            event = self.conn.next_event()
            if event.type == self.conn.extension_event.DamageNotify:
                found.append((seen, event.damage, event.area))
        return found

    def settle(self, program):
        """Waits until `program` has drawn nothing for SETTLED seconds, and clears its damage."""
        quiet_since = time.perf_counter()
        while time.perf_counter() - quiet_since < SETTLED:
            if any(d == program.damage for _, d, _ in self._events(SETTLED)):
                quiet_since = time.perf_counter()
        self.conn.damage_subtract(program.damage)
        self.conn.sync()

    def first_damage(self, program, rect):
        """Seconds until damage reaches `rect` of `program`'s window, or None."""
        x, y, w, h = rect
        deadline = time.perf_counter() + ANSWER_TIMEOUT
        while (left := deadline - time.perf_counter()) > 0:
            for seen, which, area in self._events(left):
                if which == program.damage and area.x < x + w and x < area.x + area.width \
                        and area.y < y + h and y < area.y + area.height:
                    return seen
        return None

    def button(self, kind):
        xtest.fake_input(self.conn, kind, 1)
        self.conn.sync()
        return time.perf_counter()

    def move(self, x, y):
        xtest.fake_input(self.conn, X.MotionNotify, x=x, y=y)
        self.conn.sync()

    def keys(self, *names):
        for name in names:
            codes = [self.keycode(part) for part in name.split("+")]
            for code in codes:
                xtest.fake_input(self.conn, X.KeyPress, code)
            for code in reversed(codes):
                xtest.fake_input(self.conn, X.KeyRelease, code)
            self.conn.sync()
            time.sleep(0.1)

    def keycode(self, name):
        if name not in self.keycodes:
            self.keycodes[name] = self.conn.keysym_to_keycode(XK.string_to_keysym(name))
        return self.keycodes[name]

    def timed_click(self, program, desktop, cell):
        """Clicks `cell` and returns seconds from the acting event to the cell's repaint. The
        window is made active first: the repaint of a window that gains the focus is no
        answer to the click."""
        desktop.x("xdotool", "windowactivate", "--sync", str(program.window.id))
        self.move(*program.centre(cell))
        self.settle(program)
        answered = None
        pressed = self.button(X.ButtonPress)
        if program.acts_on == X.ButtonPress:
            seen = self.first_damage(program, program.cell_rect(cell))
            answered = seen and seen - pressed
        self.settle(program)
        released = self.button(X.ButtonRelease)
        if program.acts_on == X.ButtonRelease:
            seen = self.first_damage(program, program.cell_rect(cell))
            answered = seen and seen - released
        self.settle(program)
        program.moved(cell)
        return answered

    def quick_click(self, program, cell):
        self.move(*program.centre(cell))
        self.button(X.ButtonPress)
        self.button(X.ButtonRelease)
        program.moved(cell)
        self._events(0)


def descriptors(pid):
    return len(os.listdir(f"/proc/{pid}/fd"))


def spread(values):
    ms = sorted(v * 1000 for v in values)
    if not ms:
        return "- | - | - | -"

    def pick(q):
        return ms[min(len(ms) - 1, int(q * len(ms)))]
    return (f"{statistics.median(ms):.2f} ms | {pick(0.90):.2f} ms | {pick(0.99):.2f} ms "
            f"| {ms[-1]:.2f} ms")


def main():
    clicks, long_clicks = int(sys.argv[1]), int(sys.argv[2])
    kinds = {"pelmaro": Pelmaro, "sgt-fifteen": SgtFifteen}
    specs = [arg.split("=", 1) for arg in sys.argv[3:]]
    pick = random.Random(2026)
    with Desktop(accessibility=False) as desktop:
        conn = xdisplay.Display(desktop.env["DISPLAY"])
        conn.damage_query_version()
        watcher = Watcher(conn)
        # GTK probes OpenGL on its first start on a new X server: a start before the counted
        # one, for each program alike.
        for name, command in specs:
            kinds[name](name, command.split(), desktop, conn).close()
        programs = [kinds[name](name, command.split(), desktop, conn) for name, command in specs]
        # Side by side: no click lands on the other window, and each board is read off the
        # screen uncovered.
        for program, x in zip(programs, ("40", "560")):
            desktop.x("xdotool", "windowmove", "--sync", str(program.window.id), x, "60")
        for program in programs:
            program.locate_board(desktop)

        timings = {(p.name, kind): [] for p in programs for kind in ("slide", "no slide")}
        unanswered = {key: 0 for key in timings}
        for _ in range(clicks):
            for kind in ("slide", "no slide"):
                for program in programs:
                    cells = program.neighbours() if kind == "slide" else program.stays_put()
                    answered = watcher.timed_click(program, desktop, pick.choice(cells))
                    if answered is None:
                        unanswered[(program.name, kind)] += 1
                    else:
                        timings[(program.name, kind)].append(answered)
        print(f"{clicks} clicks of each kind a program, interleaved", file=sys.stderr)

        before = {p.name: (memory(p.process.pid)[0], descriptors(p.process.pid))
                  for p in programs}
        done = 0
        settled = {}  # once every path of the game has run: clicks, and a new game from the menu
        while done < long_clicks:
            for program in programs:
                for step in range(done, min(done + 100, long_clicks)):
                    if step and step % NEW_GAME_EVERY == 0:
                        program.new_game(watcher.keys)
                    watcher.quick_click(program, pick.randrange(16))
            done = min(done + 100, long_clicks)
            if done == 2 * NEW_GAME_EVERY:
                time.sleep(1)
                settled = {p.name: memory(p.process.pid)[0] for p in programs}
        time.sleep(1)
        after = {p.name: (memory(p.process.pid)[0], descriptors(p.process.pid))
                 for p in programs}
        for program in programs:
            program.close()

    print("| program | click | answered | median | p90 | p99 | max | not repainted |")
    print("| --- | --- | --- | --- | --- | --- | --- | --- |")
    for (name, kind), values in timings.items():
        print(f"| {name} | {kind} | {len(values)} | {spread(values)} "
              f"| {unanswered[(name, kind)]} |")
    print()
    first = programs[0].name
    for kind in ("slide", "no slide"):
        mine = timings[(first, kind)]
        for other in programs[1:]:
            theirs = timings[(other.name, kind)]
            if mine and theirs:
                print(f"- {kind}: {first} median / {other.name} median "
                      f"{statistics.median(mine) / statistics.median(theirs):.2f} ×")
    print()
    print(f"| program | clicks | new games | RSS at start | after {2 * NEW_GAME_EVERY} clicks "
          "| at the end | growth | growth after the first "
          f"{2 * NEW_GAME_EVERY} | descriptors at start | at the end |")
    print("| --- | --- | --- | --- | --- | --- | --- | --- | --- | --- |")
    for program in programs:
        (rss0, fd0), (rss1, fd1) = before[program.name], after[program.name]
        middle = settled.get(program.name)
        later = f"{100 * (rss1 - middle) / middle:+.2f} %" if middle else "-"
        print(f"| {program.name} | {long_clicks} | {(long_clicks - 1) // NEW_GAME_EVERY} "
              f"| {rss0:.2f} MiB | {middle or 0:.2f} MiB | {rss1:.2f} MiB "
              f"| {100 * (rss1 - rss0) / rss0:+.2f} % | {later} | {fd0} | {fd1} |")


if __name__ == "__main__":
    main()
