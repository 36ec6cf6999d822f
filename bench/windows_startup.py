"""Start-up and memory of the Windows pelmaro under Wine, against the Win32 floor.

One private Xvfb and Wine prefix (tests/windows/winplay.py's Session, Wine drawing Windows' own
frames), with wineserver kept running: each counted start is a player's second start. The
programs are started in turn, interleaved (A B A B ...), after WARMUP rounds. For each start:
wall time from the `wine PROGRAM.exe` exec to its top-level X window being mapped and to its
client area showing its contents as they stay (the window read back with XGetImage: the first
read equal to the one taken once it has been still for STILL seconds); then RSS and PSS of the
process that runs the exe (Wine's loader, /usr/lib/wine/wine64, whose command line is the
exe's path), read from /proc one second after the paint: what the kernel holds for it, the
program's own pages and what Wine maps for it (ntdll, the Unix side of its DLLs) alike, read
without asking Wine how it answers a Win32 working-set question and without running another
program in the prefix beside the one measured. Cold
starts are COLD_ROUNDS more rounds, each the first program in a Session of its own: a fresh
copy of the prefix and a wineserver just started, nothing else of Wine running yet (no
explorer, no services), as a player's first start after logging in (the files in the page
cache, though).
Each figure is the median with its interquartile range; ratios are taken per round. Run under
`taskset -c N`, every process of the session (Xvfb, Wine's, the programs and this watcher) is
kept to one core, and the tables say so.
With --marks, as many rounds again follow in the same session, not counted in the first table,
each program started with Wine's own traces on (WINEDEBUG=+timestamp,+pid,+loaddll,+relay,
the relay kept to the few calls in MARKED_CALLS): the second table says when each step of a
start came, from the exec, as the Linux benchmark's marks do. The program is the same file;
Wine writes the marks, and only when asked to.
Usage: windows_startup.py [--marks] ROUNDS NAME=PATH.exe...   (the first is the one compared)
"""

import collections
import hashlib
import os
import re
import select
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "windows"))
from winplay import Session
# The Linux benchmark's reading of a process's memory, which Wine's processes have too.
from startup import memory

from Xlib import X, display as xdisplay, error as xerror
from Xlib.ext import damage

WARMUP = 2
COLD_ROUNDS = 3
# How long the client area must stay unchanged to count as its contents.
STILL = 0.5
# Checked again after this long without an event, in case one was missed.
RECHECK_SECONDS = 0.005
# One start may take this long, however busy the machine.
TIMEOUT = 30
# The least width and height of a main window, in pixels.
MAIN_WINDOW = 100
# The calls Wine's relay trace reports in the rounds with marks: only these are wrapped, so the
# rest of the program runs as it does untraced (but for the window procedures' messages, which
# the relay channel reports too).
MARKED_CALLS = ("user32.RegisterClassW", "user32.RegisterClassExW", "user32.RegisterClassA",
                "user32.RegisterClassExA", "user32.CreateWindowExW", "user32.CreateWindowExA",
                "user32.ShowWindow", "user32.BeginPaint", "user32.EndPaint")
MARKS_DEBUG = "+timestamp,+pid,+loaddll,+relay"
MARKS_REGISTRY = ((r"HKCU\Software\Wine\Debug", "RelayInclude", "REG_SZ", ";".join(MARKED_CALLS)),)
# A line of Wine's traces with +timestamp and +pid: ticks in ms, process, thread, the rest.
TRACE_LINE = re.compile(r"^\s*(\d+)\.(\d{3}):([0-9a-f]{4}):([0-9a-f]{4}):(.*)$")
LOADED = re.compile(r'trace:loaddll:\w+ Loaded L"(?:[^"]*\\\\)?([^"\\]+)" at ([0-9A-Fa-f]+): (\w+)')
UNLOADED = re.compile(r'trace:loaddll:\w+ Unloaded module L"(?:[^"]*\\\\)?([^"\\]+)"')
CALL = re.compile(r"^(Call|Ret) +user32\.(\w+)\(.*ret=([0-9a-f]+)$")
WINDOW_PROC = re.compile(r"^Call window proc ([0-9A-Fa-f]+) \(hwnd=[0-9A-Fa-f]+,msg=(\w+),")


def top_level_windows(conn):
    """The viewable top-level X windows, with their geometry."""
    found = {}
    for window in conn.screen().root.query_tree().children:
        try:
            if window.get_attributes().map_state != X.IsViewable:
                continue
            found[window.id] = (window, window.get_geometry())
        except xerror.XError:
            continue
    return found


def find_window(conn, before):
    """The program's window: with Wine drawing the frames, the Win32 window rectangle. One
    program runs at a time, so it is the viewable top-level window that was not there before
    it started and that is large enough to be a main window (not a tooltip or an IME's)."""
    for key, (window, geometry) in top_level_windows(conn).items():
        if key not in before and geometry.width >= MAIN_WINDOW and geometry.height >= MAIN_WINDOW:
            return window, geometry
    return None, None


def wait_for_events(conn, watched=None):
    """Sleeps until the X server reports something (or RECHECK_SECONDS pass), then drops the
    events; damage is re-armed, as it is reported once until subtracted."""
    if not conn.pending_events():
        select.select([conn.fileno()], [], [], RECHECK_SECONDS)
    while conn.pending_events():
        event = conn.next_event()
        if watched is not None and event.type == conn.extension_event.DamageNotify:
            conn.damage_subtract(watched)


def client_image(window, geometry):
    """The window's pixels inside its frame's thickest part on every side (Wine 10's caption
    is taller than Wine 8's): the client area as drawn, without the caption and borders."""
    try:
        image = window.get_image(8, 40, geometry.width - 16, geometry.height - 48, X.ZPixmap,
                                 0xFFFFFFFF)
    except xerror.XError:
        return None
    data = image.data
    colours = {bytes(data[i:i + 4]) for i in range(0, len(data), 4)}
    return hashlib.sha1(data).digest() if len(colours) >= 4 else None


def exe_process(prefix, exe):
    """The pid of the process that runs `exe` in `prefix`: Wine's preloader, whose command
    line becomes the Windows path of the program."""
    name = os.path.basename(exe).lower().encode()
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/environ", "rb") as f:
                if f"WINEPREFIX={prefix}".encode() not in f.read().split(b"\0"):
                    continue
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                argv0 = f.read().split(b"\0")[0].lower()
        except OSError:
            continue
        if argv0.replace(b"\\", b"/").endswith(b"/" + name):
            return int(pid)
    return None


def image_size(exe):
    """The size of the program's image once loaded (SizeOfImage of its PE header): calls and
    window procedures at addresses inside it are the program's own."""
    with open(exe, "rb") as f:
        data = f.read(4096)
    header = struct.unpack_from("<I", data, 0x3C)[0]
    return struct.unpack_from("<I", data, header + 24 + 56)[0]


def start_traced(session, exe, trace):
    """`exe` started as Session.start does, with Wine's traces for the marks written to
    `trace`."""
    env = dict(session.env, WINEDEBUG=MARKS_DEBUG)
    process = subprocess.Popen(["wine", exe], env=env, stdout=subprocess.DEVNULL, stderr=trace,
                               start_new_session=True)
    session.processes.append(process)
    return process


def read_marks(trace, exe, start_raw, painted):
    """The steps of a start from Wine's traces: (kind, what, ms from exec), up to the paint.
    Wine stamps each line with its tick count, whole milliseconds of CLOCK_MONOTONIC_RAW;
    half a millisecond is added, the middle of the millisecond it names. Only the lines of
    the process that loaded the program are read."""
    name = os.path.basename(exe).lower()
    size = image_size(exe)
    marks, process, base = {}, None, None  # (kind, what) -> ms, in the order first reached

    def once(kind, what, at):
        marks.setdefault((kind, what), at)

    def last(what, at):
        marks.pop(("step", what), None)
        marks[("step", what)] = at

    def own(address):
        return base is not None and base <= int(address, 16) < base + size

    for line in trace:
        match = TRACE_LINE.match(line)
        if not match:
            continue
        ticks, millis, pid, _, rest = match.groups()
        at = int(ticks) * 1000 + int(millis) + 0.5 - start_raw * 1000
        if process is None:
            found = LOADED.search(rest)
            if found and found.group(1).lower() == name:
                process, base = pid, int(found.group(2), 16)
                once("step", "program mapped", at)
            continue
        if pid != process or at > painted:
            continue
        if found := LOADED.search(rest):
            once("loaded", found.group(1).lower(), at)
        elif found := UNLOADED.search(rest):
            once("unloaded", found.group(1).lower(), at)
        elif rest.startswith("Starting thread proc"):
            once("step", "entry point", at)
        elif found := CALL.match(rest):
            kind, call, caller = found.groups()
            if not own(caller):
                continue
            if kind == "Call" and call.startswith("RegisterClass"):
                once("step", "first window class registered", at)
            elif kind == "Call" and call.startswith("CreateWindowEx"):
                once("step", "first window made", at)
            elif kind == "Call" and call == "ShowWindow":
                once("step", "ShowWindow first called", at)
            elif kind == "Ret" and call == "ShowWindow":
                last("ShowWindow last returned", at)
            elif kind == "Call" and call == "BeginPaint":
                once("step", "first BeginPaint by the program", at)
            elif kind == "Ret" and call == "EndPaint":
                last("last EndPaint by the program", at)
        elif found := WINDOW_PROC.match(rest):
            procedure, message = found.groups()
            if own(procedure) and message in ("WM_PAINT", "WM_NCPAINT"):
                once("step", f"first {message} to the program's own window procedure", at)
    return [(kind, what, at) for (kind, what), at in marks.items()]


def measure(session, conn, exe, marks=False):
    before = top_level_windows(conn)
    window = None
    trace = tempfile.TemporaryFile(mode="w+") if marks else None
    start_raw = time.clock_gettime(time.CLOCK_MONOTONIC_RAW)
    start = time.perf_counter()
    process = start_traced(session, exe, trace) if marks else session.start(exe)
    try:
        deadline = start + TIMEOUT
        window, geometry = find_window(conn, before)
        while window is None:
            if process.poll() is not None or time.perf_counter() > deadline:
                raise RuntimeError(f"{exe}: no window")
            wait_for_events(conn)
            window, geometry = find_window(conn, before)
        mapped = time.perf_counter() - start
        watched = window.damage_create(damage.DamageReportNonEmpty)
        conn.sync()
        seen = {}  # each picture of the client area, with when it first showed
        last, changed = None, time.perf_counter()
        while last is None or time.perf_counter() - changed < STILL:
            if process.poll() is not None or time.perf_counter() > deadline:
                raise RuntimeError(f"{exe}: its window never settled")
            picture = client_image(window, geometry)
            now = time.perf_counter()
            if picture != last:
                last, changed = picture, now
            if picture is not None:
                seen.setdefault(picture, now)
            wait_for_events(conn, watched)
        conn.damage_destroy(watched)
        conn.sync()
        painted = seen[last] - start
        time.sleep(max(0.0, start + painted + 1 - time.perf_counter()))
        pid = exe_process(session.prefix, exe)
        if pid is None:
            raise RuntimeError(f"{exe}: its process is not to be found")
        rss, pss = memory(pid)
        result = {"mapped": mapped * 1000, "painted": painted * 1000, "rss": rss, "pss": pss}
        if marks:
            trace.seek(0)
            result["marks"] = read_marks(trace, exe, start_raw, painted * 1000)
        return result
    finally:
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        process.wait()
        # Wine's process is gone once its window is: the next start finds only its own.
        deadline = time.perf_counter() + TIMEOUT
        while window is not None and window.id in top_level_windows(conn):
            if time.perf_counter() > deadline:
                raise RuntimeError(f"{exe}: its window stayed after its process ended")
            wait_for_events(conn)
        if trace is not None:
            trace.close()


class Screen:
    """The session's X connection, watching the root window's children come and go."""

    def __init__(self, session):
        self.conn = xdisplay.Display(session.display)
        self.conn.damage_query_version()
        self.conn.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)

    def __enter__(self):
        return self.conn

    def __exit__(self, *exc):
        self.conn.close()


def warm(rounds, programs, marks):
    """The counted rounds, then (with `marks`) as many with marks, in one session."""
    results = {name: [] for name, _ in programs}
    marked = {name: [] for name, _ in programs}
    with Session(MARKS_REGISTRY if marks else ()) as session, Screen(session) as conn:
        for number in range(WARMUP + rounds):
            for name, exe in programs:
                sample = measure(session, conn, exe)
                if number >= WARMUP:
                    results[name].append(sample)
            print(f"round {number + 1 - WARMUP} of {rounds}" if number >= WARMUP
                  else "warm-up", file=sys.stderr, flush=True)
        for number in range(rounds if marks else 0):
            for name, exe in programs:
                marked[name].append(measure(session, conn, exe, marks=True))
            print(f"round {number + 1} of {rounds} with marks", file=sys.stderr, flush=True)
    return results, marked


def cold(programs):
    results = {name: [] for name, _ in programs}
    for number in range(COLD_ROUNDS):
        for name, exe in programs:
            with Session() as session, Screen(session) as conn:
                results[name].append(measure(session, conn, exe))
        print(f"cold round {number + 1} of {COLD_ROUNDS}", file=sys.stderr, flush=True)
    return results


def spread(values, unit, digits=1):
    """The median and the interquartile range."""
    unit = f" {unit}" if unit else ""
    if len(values) > 1:
        low, _, high = statistics.quantiles(values, n=4, method="inclusive")
    else:
        low = high = values[0]
    return (f"{statistics.median(values):.{digits}f}{unit} "
            f"(IQR {low:.{digits}f}–{high:.{digits}f})")


def report(title, programs, results):
    names = [name for name, _ in programs]
    print(f"### {title}\n")
    print("| program | exec → mapped | exec → painted | RSS after 1 s | PSS after 1 s |")
    print("| --- | --- | --- | --- | --- |")
    for name in names:
        rows = results[name]
        print(f"| {name} | {spread([r['mapped'] for r in rows], 'ms')} "
              f"| {spread([r['painted'] for r in rows], 'ms')} "
              f"| {spread([r['rss'] for r in rows], 'MiB')} "
              f"| {spread([r['pss'] for r in rows], 'MiB')} |")
    print()
    first = names[0]
    for other in names[1:]:
        pairs = list(zip(results[first], results[other]))
        paint = [a["painted"] / b["painted"] for a, b in pairs]
        rss = [a["rss"] / b["rss"] for a, b in pairs]
        print(f"- {first} / {other}, per round: painted {spread(paint, '×', 2)}, "
              f"RSS {spread(rss, '×', 2)}")
    print()


def report_marks(programs, marked):
    """When each program reached each step (up to the paint), median over the rounds with
    marks, in the order the first program reached them, then the steps only others reached;
    a step a program reached in only some rounds says in how many."""
    names = [name for name, _ in programs]
    steps = collections.defaultdict(dict)  # (kind, what) -> name -> [ms from exec]
    for name in names:
        for sample in marked[name]:
            found = list(sample["marks"])
            found += [("seen", "window mapped (seen by the X server)", sample["mapped"]),
                      ("seen", "window painted (seen by the X server)", sample["painted"])]
            for kind, what, at in found:
                key = (kind, f"{what} {kind}" if kind in ("loaded", "unloaded") else what)
                steps[key].setdefault(name, []).append(at)

    def order(key):
        first = steps[key].get(names[0])
        if first:
            return (0, statistics.median(first))
        return (1, min(statistics.median(values) for values in steps[key].values()))
    rounds = len(marked[names[0]])
    print(f"#### Where the start goes: ms from exec, median of {rounds} rounds with Wine's "
          "traces for the marks (not counted above)\n")
    print("| step | " + " | ".join(names) + " |")
    print("| --- |" + " --- |" * len(names))
    for key in sorted(steps, key=order):
        cells = []
        for name in names:
            values = steps[key].get(name)
            if not values:
                cells.append("-")
                continue
            cell = f"{statistics.median(values):.1f}"
            if len(values) < rounds:
                cell += f" in {len(values)} of {rounds}"
            cells.append(cell)
        print(f"| {key[1]} | " + " | ".join(cells) + " |")
    print()


def main():
    args = sys.argv[1:]
    marks = "--marks" in args
    args = [arg for arg in args if arg != "--marks"]
    if len(args) < 2 or any("=" not in arg for arg in args[1:]):
        sys.exit(__doc__)
    rounds = int(args[0])
    programs = [arg.split("=", 1) for arg in args[1:]]
    # Stopped from outside, the sessions are still torn down on the way out.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("windows_startup.py: stopped"))
    cores = sorted(os.sched_getaffinity(0))
    where = f"pinned to core {cores[0]}" if len(cores) == 1 else f"on {len(cores)} cores"
    results, marked = warm(rounds, programs, marks)
    report(f"A second start, {where}: wineserver already running", programs, results)
    if marks:
        report_marks(programs, marked)
    report(f"A cold first start, {where}: a fresh prefix and wineserver ({COLD_ROUNDS} rounds)",
           programs, cold(programs))


if __name__ == "__main__":
    main()
