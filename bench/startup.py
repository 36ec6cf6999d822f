"""Start-up, memory and idleness of pelmaro, its peer and the floor, side by side.

Each program is started in turn, interleaved (A B C A B C ...), on one private Xvfb desktop
with openbox. For each start: wall time from exec to the top-level window being mapped and to
its first paint (the client area read back with XGetImage until it shows the program's own
drawing: at least four distinct colours); RSS and PSS one second after the paint; shared
libraries mapped. In some rounds also CPU time and context switches over 10 s of idleness.
The watcher sleeps between X events (the root window's client list changing, damage to the
program's window) instead of polling, so that it does not compete for the CPU with the start
it is timing.
With --marks, as many rounds again follow, not counted in the first table, with each program
started with bench/marks.c preloaded: the second table says when each step of a Qt program's
start-up was reached (main entered, the display opened, QApplication made, the first widget
shown, the map asked for, the event loop entered, the first drawing sent), which plug-ins were
loaded on the way and what the start waited on before the map and before the first drawing
(the X server's replies, fontconfig, the fonts).
Usage: startup.py [--plugins DIR] [--desktop gnome|kde] [--bare NAME]... [--marks LIBRARY]
                  ROUNDS IDLE_ROUNDS NAME=COMMAND...
  --plugins DIR: every program also sees the Qt plugins and libraries unpacked in DIR (DIR/lib,
  DIR/plugins), as on a desktop that has more of them installed than a bare Debian.
  --desktop: every program is started as that desktop's session starts programs (the
  desktop named in their environment, its interface font published through XSETTINGS), but
  those named by --bare, which are started with no desktop named.
  --marks LIBRARY: bench/marks.c built, for the rounds with marks.
"""

import collections
import fcntl
import os
import select
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from desktop import SESSION_ENVIRONMENT, Desktop, PublishedSettings

from Xlib import X, display as xdisplay, error as xerror
from Xlib.ext import damage

WARMUP = 2
# Checked again after this long without an event, in case one was missed.
RECHECK_SECONDS = 0.005


def find_window(conn, pid):
    root = conn.screen().root
    clients = root.get_full_property(conn.intern_atom("_NET_CLIENT_LIST"), X.AnyPropertyType)
    pid_atom = conn.intern_atom("_NET_WM_PID")
    for wid in (clients.value if clients else []):
        window = conn.create_resource_object("window", wid)
        try:
            prop = window.get_full_property(pid_atom, X.AnyPropertyType)
            if not prop or prop.value[0] != pid:
                continue
            if window.get_attributes().map_state == X.IsViewable:
                return window
            # Managed but not mapped yet: have its MapNotify wake the watcher.
            window.change_attributes(event_mask=X.StructureNotifyMask)
        except xerror.XError:
            continue
    return None


def wait_for_events(conn, watched_damage=None):
    """Sleeps until the X server reports something (or RECHECK_SECONDS pass), then drops the
    events: the caller looks at the windows again either way. Damage is reported once until
    it is subtracted, so the watched damage is re-armed."""
    if not conn.pending_events():
        select.select([conn.fileno()], [], [], RECHECK_SECONDS)
    while conn.pending_events():
        event = conn.next_event()
        if event.type == conn.extension_event.DamageNotify and event.damage == watched_damage:
            conn.damage_subtract(watched_damage)


def painted(window):
    try:
        geometry = window.get_geometry()
        image = window.get_image(0, 0, geometry.width, geometry.height, X.ZPixmap, 0xFFFFFFFF)
    except xerror.XError:
        return False
    data = image.data
    colours = {bytes(data[i:i + 4]) for i in range(0, len(data), 4 * 7)}
    return len(colours) >= 4


def memory(pid):
    values = {}
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            key, _, rest = line.partition(":")
            if key in ("Rss", "Pss"):
                values[key] = int(rest.split()[0]) / 1024
    return values["Rss"], values["Pss"]


def libraries(pid):
    with open(f"/proc/{pid}/maps") as f:
        paths = {line.split()[-1] for line in f if ".so" in line.split()[-1]}
    return len(paths)


def threads(pid):
    return len(os.listdir(f"/proc/{pid}/task"))


def gnome_font():
    """The interface font GNOME publishes unless the user chose another: the default that the
    release's own GNOME settings schema gives."""
    result = subprocess.run(["gsettings", "get", "org.gnome.desktop.interface", "font-name"],
                            env=dict(os.environ, GSETTINGS_BACKEND="memory"),
                            capture_output=True, text=True, check=True)
    return result.stdout.strip().strip("'")


# What each desktop's session tells the programs it starts, and the interface font it
# publishes to them: GNOME's from its settings (gsd-xsettings), Plasma's default general font
# as Plasma writes it for GTK (kde-gtk-config). Noto Sans is not installed here: it would be
# every program's default font on the machine, the bare desktop's too; its name falls back to
# DejaVu Sans.
DESKTOPS = {
    "gnome": (SESSION_ENVIRONMENT["mutter"], gnome_font),
    "kde": (SESSION_ENVIRONMENT["kwin"], lambda: "Noto Sans,  10"),
}


def cpu_and_switches(pid):
    ticks = switches = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
            ticks += int(fields[11]) + int(fields[12])
        with open(f"/proc/{pid}/task/{task}/status") as f:
            for line in f:
                if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                    switches += int(line.split()[1])
    return ticks * 1000 / os.sysconf("SC_CLK_TCK"), switches


def measure(desktop, conn, argv, idle, extra_env, marks=None):
    """One start of `argv`. With `marks` (the marks library), the program is started with it
    preloaded and the result also holds the lines it wrote, timed from the same start."""
    env = dict(desktop.env, **extra_env)
    pass_fds = ()
    if marks:
        reader, writer = os.pipe()
        # Read once the program has painted: room for every mark a start writes until then.
        fcntl.fcntl(writer, fcntl.F_SETPIPE_SZ, 1 << 20)
        env.update(LD_PRELOAD=marks, BENCH_MARKS_FD=str(writer))
        pass_fds = (writer,)
    # time.perf_counter is CLOCK_MONOTONIC, the clock the marks are written by.
    start = time.perf_counter()
    process = subprocess.Popen(argv, env=env, pass_fds=pass_fds,
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    if marks:
        os.close(writer)
    window = find_window(conn, process.pid)
    while window is None:
        if process.poll() is not None:
            raise RuntimeError(f"{argv[0]} ended early")
        wait_for_events(conn)
        window = find_window(conn, process.pid)
    mapped = time.perf_counter() - start
    watched = window.damage_create(damage.DamageReportNonEmpty)
    conn.sync()
    while not painted(window):
        if process.poll() is not None:
            raise RuntimeError(f"{argv[0]} ended before its first paint")
        wait_for_events(conn, watched)
    paint = time.perf_counter() - start
    # Gone before the window is, so that no late report names a damage the server has freed.
    conn.damage_destroy(watched)
    conn.sync()
    time.sleep(1)
    rss, pss = memory(process.pid)
    result = {"mapped": mapped * 1000, "painted": paint * 1000, "rss": rss, "pss": pss,
              "libs": libraries(process.pid), "threads": threads(process.pid)}
    if idle:
        cpu0, sw0 = cpu_and_switches(process.pid)
        time.sleep(10)
        cpu1, sw1 = cpu_and_switches(process.pid)
        result.update(idle_cpu=cpu1 - cpu0, idle_switches=sw1 - sw0)
    process.terminate()
    process.wait(timeout=10)
    if marks:
        with os.fdopen(reader) as lines:
            result["marks"] = [read_mark(line, start) for line in lines]
    return result


def read_mark(line, start):
    """A line of bench/marks.c: (kind, what, ms from exec, calls, ms spent)."""
    fields = line.rstrip("\n").split("\t")
    at = int(fields[0]) / 1e6 - start * 1000
    if len(fields) == 3:
        return fields[1], fields[2], at, None, None
    return fields[1], fields[2], at, int(fields[3]), int(fields[4]) / 1e6


def main():
    args = sys.argv[1:]
    extra_env = {}
    desktop_name = None
    bare = set()
    marks = None
    while args[0].startswith("--"):
        option, value, args = args[0], args[1], args[2:]
        if option == "--plugins":
            extra_env = {"QT_PLUGIN_PATH": os.path.join(value, "plugins"),
                         "LD_LIBRARY_PATH": os.path.join(value, "lib")}
        elif option == "--desktop":
            desktop_name = value
        elif option == "--bare":
            bare.add(value)
        elif option == "--marks":
            marks = value
        else:
            sys.exit(__doc__)
    rounds, idle_rounds = int(args[0]), int(args[1])
    programs = [arg.split("=", 1) for arg in args[2:]]
    results = {name: [] for name, _ in programs}
    marked = {name: [] for name, _ in programs}
    with Desktop(accessibility=False) as desktop:
        session, font = DESKTOPS[desktop_name] if desktop_name else ({}, None)
        environments = {name: dict(extra_env, **({} if name in bare else session))
                        for name, _ in programs}
        settings = PublishedSettings(desktop, {"Gtk/FontName": font()}) if font else None
        conn = xdisplay.Display(desktop.env["DISPLAY"])
        conn.damage_query_version()
        # New clients appear in the root window's _NET_CLIENT_LIST.
        conn.screen().root.change_attributes(event_mask=X.PropertyChangeMask)
        for round_number in range(WARMUP + rounds):
            for name, command in programs:
                counted = round_number >= WARMUP
                sample = measure(desktop, conn, command.split(),
                                 counted and round_number - WARMUP < idle_rounds,
                                 environments[name])
                if counted:
                    results[name].append(sample)
            print(f"round {round_number + 1 - WARMUP} of {rounds}"
                  if round_number >= WARMUP else "warm-up", file=sys.stderr, flush=True)
        for round_number in range(rounds if marks else 0):
            for name, command in programs:
                marked[name].append(measure(desktop, conn, command.split(), False,
                                            environments[name], marks))
            print(f"round {round_number + 1} of {rounds} with marks", file=sys.stderr, flush=True)
        if settings:
            print(f"Published interface font: {font()}", file=sys.stderr)
            settings.close()
    report(programs, results)
    if marks:
        print()
        report_marks(programs, marked)


def spread(values, unit, digits=1):
    unit = f" {unit}" if unit else ""
    return (f"{statistics.median(values):.{digits}f}{unit} "
            f"({min(values):.{digits}f}–{max(values):.{digits}f})")


def report(programs, results):
    names = [name for name, _ in programs]
    print("| program | exec → mapped | exec → painted | RSS after 1 s | PSS after 1 s "
          "| libraries | threads | idle CPU over 10 s | idle context switches over 10 s |")
    print("| --- | --- | --- | --- | --- | --- | --- | --- | --- |")
    for name in names:
        rows = results[name]
        idle = [r for r in rows if "idle_cpu" in r]
        print(f"| {name} | {spread([r['mapped'] for r in rows], 'ms')} "
              f"| {spread([r['painted'] for r in rows], 'ms')} "
              f"| {spread([r['rss'] for r in rows], 'MiB')} "
              f"| {spread([r['pss'] for r in rows], 'MiB')} "
              f"| {statistics.median(r['libs'] for r in rows):.0f} "
              f"| {statistics.median(r['threads'] for r in rows):.0f} "
              f"| {spread([r['idle_cpu'] for r in idle], 'ms', 0) if idle else '-'} "
              f"| {spread([r['idle_switches'] for r in idle], '', 0) if idle else '-'} |")
    first = names[0]
    print()
    for other in names[1:]:
        paint = [a["painted"] / b["painted"] for a, b in zip(results[first], results[other])]
        rss = [a["rss"] / b["rss"] for a, b in zip(results[first], results[other])]
        print(f"- {first} / {other}, per round: painted {spread(paint, '×', 2)}, "
              f"RSS {spread(rss, '×', 2)}")


def report_marks(programs, marked):
    """When each program reached each mark, median over the rounds with marks, in the order the
    first program reached them; then what the starts spent waiting."""
    names = [name for name, _ in programs]
    steps = collections.defaultdict(dict)  # (kind, what) -> name -> [ms from exec]
    spent = collections.defaultdict(dict)  # what -> name -> [(calls, ms)]
    order = {}
    for name in names:
        for sample in marked[name]:
            for kind, what, at, calls, ms in sample["marks"]:
                if kind == "spent":
                    spent[what].setdefault(name, []).append((calls, ms))
                    continue
                key = (kind, what)
                if kind == "loaded":
                    key = (kind, f"{what} loaded")
                steps[key].setdefault(name, []).append((at, ms))
                order.setdefault(key, at)
            for step, value in (("mapped", sample["mapped"]), ("painted", sample["painted"])):
                key = ("seen", f"window {step} (seen by the X server)")
                steps[key].setdefault(name, []).append((value, None))
                order.setdefault(key, value)
    rounds = len(marked[names[0]])
    print(f"Where the start goes: ms from exec, median of {rounds} rounds started with the marks "
          "library preloaded (not counted above); a loaded library with the time loading it took")
    print()
    print("| step | " + " | ".join(names) + " |")
    print("| --- |" + " --- |" * len(names))
    for key in sorted(steps, key=lambda key: order[key]):
        cells = []
        for name in names:
            values = steps[key].get(name)
            if not values:
                cells.append("-")
                continue
            cell = f"{statistics.median(at for at, _ in values):.1f}"
            if key[0] == "loaded":
                cell += f" ({statistics.median(ms for _, ms in values):.2f})"
            if len(values) < rounds:
                cell += f" in {len(values)} of {rounds}"
            cells.append(cell)
        print(f"| {key[1]} | " + " | ".join(cells) + " |")
    print()
    print("| waited on | " + " | ".join(names) + " |")
    print("| --- |" + " --- |" * len(names))
    for what, values in sorted(spent.items(), key=lambda item: item[0].endswith("drawing")):
        cells = []
        for name in names:
            counts = values.get(name, [])
            cells.append(f"{statistics.median(c for c, _ in counts):.0f} calls, "
                         f"{statistics.median(ms for _, ms in counts):.2f} ms" if counts else "-")
        print(f"| {what} | " + " | ".join(cells) + " |")


if __name__ == "__main__":
    main()
