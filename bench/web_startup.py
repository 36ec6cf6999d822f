"""First paint and memory of pages in one browser, side by side.

One private Xvfb desktop with openbox (tests/e2e/desktop.py) and one browser on it (Chromium,
or Firefox ESR), full screen with no toolbar (so that the page's viewport is the screen, CSS
pixel for pixel), driven through its own automation channel only to open a tab, navigate, read
the browser's own paint timing and close the tab. The pages are served by a static HTTP
server on the loopback address, each from its own folder. The pages are loaded in turn, interleaved (A B C A B C ...), WARMUP rounds first. For each load:
- a new tab, left blank until the screen is still, then navigated to the page;
- navigation -> first change: from sending the navigation to the first change of the page's
  board region on the screen; navigation -> board painted: to the first time the region shows
  what it still shows once it has been still for STILL seconds. The region is read from the X
  server (the root window with XGetImage) after each DAMAGE report, rechecked every
  RECHECK_SECONDS at most;
- the browser's own paint timing (first-contentful-paint), for comparison only;
- one second after the board is painted: RSS and PSS of the process that the tab brought
  (Chromium's renderer, Firefox's content process: the browser's child processes of that kind
  that were not there before the tab; none is started ahead for the next tab, and each tab's
  are waited out once it is closed, so that is the page's alone).
Before the rounds, one load of each page, not counted, reads where the board's region is when
given as a selector, and in Chromium notes the WebAssembly memories the page makes (a script
run before the page's own wraps WebAssembly's constructors) and gives their sizes a second
after the page has come to rest.
Ratios are per round (the first page's figure over the other's in the same round), then the
median; every figure is the median with the interquartile range.
Usage: web_startup.py [--browser chromium|firefox] ROUNDS NAME=FOLDER/FILE[@REGION]...
  The first page is the one compared; Chromium unless another browser is named.
  REGION: the board's region on the screen, as X,Y,W,H in CSS pixels or as a CSS selector of
  the element that holds it (read once from the page's layout before the rounds); the whole
  viewport if not given.
"""

import json
import os
import select
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "web"))
from desktop import Desktop, wait_for
from remote import DevToolsPipe, Marionette, free_port

from Xlib import X, display as xdisplay
from Xlib.ext import damage

WARMUP = 2
# How long the board region must stay unchanged to count as painted as it stays.
STILL = 1.0
# Checked again after this long without an event, in case one was missed.
RECHECK_SECONDS = 0.005
# One load may take this long, however busy the machine.
TIMEOUT = 30
SCREEN = (1024, 768)
# Run in a tab before any page of it, where the WebAssembly memories are read.
WATCH_WASM_MEMORIES = """(() => {
  const found = [];
  Object.defineProperty(globalThis, Symbol.for('pelmaro-bench'), {value: found});
  const wasm = WebAssembly, Memory = wasm.Memory;
  const note = result => {
    const instance = result instanceof wasm.Instance ? result : result.instance;
    for (const value of Object.values(instance ? instance.exports : {}))
      if (value instanceof Memory && !found.includes(value)) found.push(value);
    return result;
  };
  wasm.Memory = new Proxy(Memory, {construct(target, args) {
    const memory = Reflect.construct(target, args); found.push(memory); return memory; }});
  wasm.Instance = new Proxy(wasm.Instance, {construct(target, args) {
    return note(Reflect.construct(target, args)); }});
  for (const name of ['instantiate', 'instantiateStreaming']) {
    const original = wasm[name];
    wasm[name] = function (...args) { return original.apply(this, args).then(note); };
  }
})();"""


class Chromium:
    """Debian's Chromium on the desktop, in kiosk mode, spoken to through the DevTools protocol
    over a pair of pipes."""

    page_process = "renderer"

    def __init__(self, desktop):
        self.profile = tempfile.mkdtemp(prefix="pelmaro-webbench-")
        self.devtools = DevToolsPipe()
        argv = ["chromium", "--no-sandbox", "--no-first-run", "--no-default-browser-check",
                f"--user-data-dir={self.profile}", "--kiosk",
                "--window-position=0,0", f"--window-size={SCREEN[0]},{SCREEN[1]}",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--password-store=basic", "--noerrdialogs",
                # No renderer started ahead for the next tab, so that the
                # one a tab brings is the page's alone.
                "--disable-features=Translate,MediaRouter,OptimizationHints,"
                "SpareRendererForSitePerProcess",
                "about:blank"]
        self.process = subprocess.Popen(self.devtools.launch(argv), env=desktop.env,
                                        pass_fds=self.devtools.fds, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        start_new_session=True)
        self.devtools.started()
        self.version = self.call("Browser.getVersion")["product"]

    def send(self, method, session=None, **params):
        return self.devtools.send(method, session, **params)

    def call(self, method, session=None, **params):
        return self.devtools.call(method, session, **params)

    def open_tab(self):
        target = self.call("Target.createTarget", url="about:blank")["targetId"]
        session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        return target, session

    def navigate(self, session, url):
        self.send("Page.navigate", session, url=url)

    def close_tab(self, target):
        self.call("Target.closeTarget", targetId=target)

    def evaluate(self, session, expression):
        result = self.call("Runtime.evaluate", session, expression=expression,
                           returnByValue=True, awaitPromise=True)
        return result["result"].get("value")

    def first_contentful_paint(self, session):
        return self.evaluate(session, "(performance.getEntriesByName('first-contentful-paint')"
                                      "[0] || {}).startTime")

    def watch_wasm_memories(self, session):
        """Has the tab note every WebAssembly.Memory its pages make or are handed by a module,
        wherever a page keeps it (a closure's variable included). Only for a load of its own:
        the heap's own query for objects of a prototype (Runtime.queryObjects) ends
        Chromium 156's renderer when the prototype is WebAssembly.Memory's."""
        self.call("Page.enable", session)
        self.call("Page.addScriptToEvaluateOnNewDocument", session, source=WATCH_WASM_MEMORIES)

    def wasm_memories(self, session):
        """The size in bytes of every WebAssembly.Memory noted since the page was opened."""
        return self.evaluate(session, "globalThis[Symbol.for('pelmaro-bench')]"
                                      ".map(m => m.buffer.byteLength)")

    def renderers(self):
        """The PIDs of the browser's renderer processes (not its extensions')."""
        found = set()
        for pid in descendants(self.process.pid):
            try:
                # Chromium writes its whole command line over its first argument.
                with open(f"/proc/{pid}/cmdline", "rb") as f:
                    argv = f.read().replace(b"\0", b" ").split()
            except OSError:
                continue
            if b"--type=renderer" in argv and not {b"--extension-process",
                                                    b"--top-chrome-webui"} & set(argv):
                found.add(pid)
        return found

    def close(self):
        try:
            self.send("Browser.close")
            self.process.wait(timeout=10)
        except (OSError, subprocess.TimeoutExpired):
            pass
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()
        self.devtools.close()
        shutil.rmtree(self.profile, ignore_errors=True)


class Firefox:
    """Debian's Firefox ESR on the desktop, in kiosk mode, spoken to through Marionette, its own
    remote protocol."""

    page_process = "content process"

    def __init__(self, desktop):
        self.profile = tempfile.mkdtemp(prefix="pelmaro-webbench-")
        port = free_port()
        preferences = {
            "marionette.port": port,
            # No process started ahead for the next tab, so that the one a page brings is its
            # own; none kept for a site once its last tab has gone.
            "dom.ipc.processPrelaunch.enabled": False,
            "dom.ipc.keepProcessesAlive.webIsolated.perOrigin": 0,
            "browser.startup.page": 0, "browser.startup.homepage": "about:blank",
            "browser.startup.homepage_override.mstone": "ignore",
            "browser.aboutwelcome.enabled": False, "browser.shell.checkDefaultBrowser": False,
            "datareporting.policy.dataSubmissionEnabled": False,
            "toolkit.telemetry.reportingpolicy.firstRun": False, "app.update.enabled": False,
            # Scroll bars that stay, as Chromium's do: GTK's overlay bars are shown on a load
            # and fade out a second and a half later, and the floor's board would count as
            # drawn only once they had gone.
            "widget.gtk.overlay-scrollbars.enabled": False,
        }
        with open(os.path.join(self.profile, "user.js"), "w") as f:
            for name, value in preferences.items():
                f.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
        env = dict(desktop.env, MOZ_CRASHREPORTER_DISABLE="1")
        self.process = subprocess.Popen(
            ["firefox-esr", "--marionette", "--no-remote", "--new-instance", "--profile",
             self.profile, "--kiosk", "about:blank"], env=env, stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        self.marionette = wait_for(lambda: Marionette.connect(port), timeout=60,
                                   what="Firefox's Marionette")
        capabilities = self.marionette.new_session(pageLoadStrategy="none")
        self.version = f"{capabilities['browserName']} {capabilities['browserVersion']}"

    def send(self, command, **params):
        return self.marionette.send(command, **params)

    def call(self, command, **params):
        return self.marionette.call(command, **params)

    def open_tab(self):
        handle = self.call("WebDriver:NewWindow", type="tab", focus=True)["handle"]
        self.call("WebDriver:SwitchToWindow", handle=handle, focus=True)
        return handle, handle

    def navigate(self, session, url):
        # With no wait for the load (pageLoadStrategy none) its answer comes at once.
        self.call("WebDriver:Navigate", url=url)

    def close_tab(self, target):
        self.call("WebDriver:CloseWindow")
        handles = self.call("WebDriver:GetWindowHandles")
        self.call("WebDriver:SwitchToWindow", handle=handles[0], focus=True)

    def evaluate(self, session, expression):
        return self.call("WebDriver:ExecuteScript", script=f"return {expression};",
                         args=[])["value"]

    def first_contentful_paint(self, session):
        return self.evaluate(session, "(performance.getEntriesByName('first-contentful-paint')"
                                      "[0] || {}).startTime")

    def watch_wasm_memories(self, session):
        """Marionette runs no script ahead of a page's own: the memories are Chromium's to
        read (the same module asks both browsers for the same memory)."""

    def wasm_memories(self, session):
        return None

    def renderers(self):
        """The PIDs of the browser's content processes for tabs (its last argument names the
        kind)."""
        found = set()
        for pid in descendants(self.process.pid):
            try:
                # Firefox too writes its whole command line over its first argument.
                with open(f"/proc/{pid}/cmdline", "rb") as f:
                    argv = f.read().replace(b"\0", b" ").split()
            except OSError:
                continue
            if b"-contentproc" in argv and argv[-1:] == [b"tab"]:
                found.add(pid)
        return found

    def close(self):
        try:
            self.send("Marionette:Quit")
            self.process.wait(timeout=20)
        except (OSError, subprocess.TimeoutExpired):
            pass
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()
        self.marionette.close()
        shutil.rmtree(self.profile, ignore_errors=True)


def descendants(pid):
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                parent = int(f.read().rsplit(")", 1)[1].split()[1])
        except (OSError, ValueError, IndexError):
            continue
        children.setdefault(parent, []).append(int(entry))
    found, todo = [], [pid]
    while todo:
        for child in children.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


def memory(pid):
    values = {}
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            key, _, rest = line.partition(":")
            if key in ("Rss", "Pss"):
                values[key] = int(rest.split()[0]) / 1024
    return values["Rss"], values["Pss"]


class Server:
    """A static HTTP server on the loopback address serving `root`, in a process of its own so
    that it takes no time from the watcher."""

    def __init__(self, root):
        with socket.socket() as probe:
            probe.bind(("127.0.0.1", 0))
            self.port = probe.getsockname()[1]
        self.process = subprocess.Popen(
            [sys.executable, "-m", "http.server", "--bind", "127.0.0.1", "--directory", root,
             str(self.port)], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)

        def answers():
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=1).close()
                return True
            except OSError:
                return False
        wait_for(answers, what="the page server")

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=10)


class Screen:
    """The X server's screen, read back with XGetImage, with a DAMAGE report on the root window
    waking the reader whenever anything is drawn."""

    def __init__(self, desktop):
        self.conn = xdisplay.Display(desktop.env["DISPLAY"])
        self.conn.damage_query_version()
        self.root = self.conn.screen().root
        # Out of every page's way: nothing is drawn hovered.
        self.root.warp_pointer(SCREEN[0] - 1, SCREEN[1] - 1)
        self.damage = self.root.damage_create(damage.DamageReportNonEmpty)
        self.conn.sync()

    def wait(self, timeout=RECHECK_SECONDS):
        """Sleeps until something is drawn or `timeout` passes; re-arms the report."""
        if not self.conn.pending_events():
            select.select([self.conn.fileno()], [], [], timeout)
        while self.conn.pending_events():
            self.conn.next_event()
        self.conn.damage_subtract(self.damage)

    def read(self, region):
        x, y, w, h = region
        return self.root.get_image(x, y, w, h, X.ZPixmap, 0xFFFFFFFF).data

    def still(self, region, seconds, timeout=TIMEOUT):
        """Waits until `region` has not changed for `seconds`; the changes seen on the way as
        (time, image), the last one being what it shows now."""
        frames = [(time.perf_counter(), self.read(region))]
        deadline = time.perf_counter() + timeout
        while time.perf_counter() - frames[-1][0] < seconds:
            if time.perf_counter() > deadline:
                raise TimeoutError("the screen never came to rest")
            self.wait()
            now = time.perf_counter()
            image = self.read(region)
            if image != frames[-1][1]:
                frames.append((now, image))
        return frames

    def close(self):
        self.conn.damage_destroy(self.damage)
        self.conn.close()


def close_tab(browser, target, before):
    """Closes the tab and waits until the processes it brought have ended, so that none is
    taken over by the next tab of the same site."""
    browser.close_tab(target)
    wait_for(lambda: browser.renderers() <= before, timeout=TIMEOUT,
             what="the tab's processes to end")


def measure(browser, screen, url, region):
    before = browser.renderers()
    target, session = browser.open_tab()
    screen.still(region, 0.2)
    start = time.perf_counter()
    browser.navigate(session, url)
    frames = screen.still(region, STILL)
    changes = [t for t, _ in frames[1:]]
    if not changes:
        raise RuntimeError(f"{url} never showed on the screen")
    final = frames[-1][1]
    painted = next(t for t, image in frames[1:] if image == final)
    time.sleep(max(0.0, painted + 1 - time.perf_counter()))
    brought = browser.renderers() - before
    if len(brought) != 1:
        raise RuntimeError(f"the tab of {url} brought {len(brought)} renderers, not one")
    rss = pss = 0.0
    for pid in brought:
        r, p = memory(pid)
        rss, pss = rss + r, pss + p
    result = {"changed": (changes[0] - start) * 1000, "painted": (painted - start) * 1000,
              "fcp": browser.first_contentful_paint(session), "rss": rss, "pss": pss}
    close_tab(browser, target, before)
    return result


def quartiles(values):
    values = sorted(values)
    if len(values) < 2:
        return values[0], values[0], values[0]
    q1, median, q3 = statistics.quantiles(values, n=4, method="inclusive")
    return median, q1, q3


def spread(values, unit, digits=1):
    if not values:
        return "-"
    unit = f" {unit}" if unit else ""
    median, q1, q3 = quartiles(values)
    return f"{median:.{digits}f}{unit} ({q1:.{digits}f}–{q3:.{digits}f})"


def mib(size):
    return f"{size / 1048576:g} MiB"


def wasm_cell(memories):
    if memories is None:
        return "not read"
    return " + ".join(mib(m) for m in memories) or "none"


def report(pages, results, memories, version, page_process):
    names = [name for name, _, _ in pages]
    print(f"{version}, {len(results[names[0]])} counted rounds after {WARMUP} warm-up rounds; "
          "median (interquartile range)")
    print()
    print("| page | navigation → first change | navigation → board painted "
          f"| first-contentful-paint (the browser's own) | {page_process} RSS after 1 s "
          f"| {page_process} PSS after 1 s | WebAssembly memory |")
    print("| --- | --- | --- | --- | --- | --- | --- |")
    for name in names:
        rows = results[name]
        print(f"| {name} | {spread([r['changed'] for r in rows], 'ms')} "
              f"| {spread([r['painted'] for r in rows], 'ms')} "
              f"| {spread([r['fcp'] for r in rows if r['fcp'] is not None], 'ms')} "
              f"| {spread([r['rss'] for r in rows], 'MiB')} "
              f"| {spread([r['pss'] for r in rows], 'MiB')} "
              f"| {wasm_cell(memories[name])} |")
    first = names[0]
    print()
    for other in names[1:]:
        pairs = list(zip(results[first], results[other]))
        paint = [a["painted"] / b["painted"] for a, b in pairs]
        rss = [a["rss"] / b["rss"] for a, b in pairs]
        pss = [a["pss"] / b["pss"] for a, b in pairs]
        print(f"- {first} / {other}, per round: board painted {spread(paint, '×', 2)}, "
              f"RSS {spread(rss, '×', 2)}, PSS {spread(pss, '×', 2)}")


def parse_page(argument):
    name, rest = argument.split("=", 1)
    path, _, region = rest.partition("@")
    if not region:
        region = (0, 0) + SCREEN
    elif region[0].isdigit():
        region = tuple(int(v) for v in region.split(","))
    return name, os.path.abspath(path), region


def look_over(browser, screen, url, selector):
    """One load before the rounds, not counted: where the element `selector` lies on the
    screen once the page has come to rest, read from the page's layout (only to know which
    part of the screen to watch, never for a time; a region given as numbers is kept), and
    the sizes of the WebAssembly memories the page holds a second later."""
    before = browser.renderers()
    target, session = browser.open_tab()
    browser.watch_wasm_memories(session)
    browser.navigate(session, url)
    screen.still((0, 0) + SCREEN, STILL)
    time.sleep(1)
    memories = browser.wasm_memories(session)
    if not isinstance(selector, str):
        close_tab(browser, target, before)
        return selector, memories
    box = browser.evaluate(session, "(r => [r.left, r.top, r.width, r.height])("
                                    f"document.querySelector({json.dumps(selector)})"
                                    ".getBoundingClientRect())")
    close_tab(browser, target, before)
    x, y, w, h = (round(v) for v in box)
    return (max(x, 0), max(y, 0), min(w, SCREEN[0] - x), min(h, SCREEN[1] - y)), memories


BROWSERS = {"chromium": Chromium, "firefox": Firefox}


def main():
    args = sys.argv[1:]
    kind = "chromium"
    if args[:1] == ["--browser"]:
        kind, args = args[1], args[2:]
    if len(args) < 2 or kind not in BROWSERS:
        sys.exit(__doc__)
    rounds = int(args[0])
    pages = [parse_page(argument) for argument in args[1:]]
    serving = tempfile.mkdtemp(prefix="pelmaro-webbench-pages-")
    # Each page in a folder of its own, so that no page can reach another's files.
    urls = {}
    for name, path, _ in pages:
        os.symlink(os.path.dirname(path), os.path.join(serving, name))
    results = {name: [] for name, _, _ in pages}
    regions, memories = {}, {}
    server = Server(serving)
    for name, path, _ in pages:
        urls[name] = f"http://127.0.0.1:{server.port}/{name}/{os.path.basename(path)}"
    try:
        with Desktop(accessibility=False) as desktop:
            screen = Screen(desktop)
            browser = BROWSERS[kind](desktop)
            try:
                wait_for(lambda: screen.still((0, 0) + SCREEN, 0.5), timeout=TIMEOUT,
                         what="the browser to come to rest")
                for name, _, region in pages:
                    regions[name], memories[name] = look_over(browser, screen, urls[name],
                                                              region)
                    print(f"{name}: board at {regions[name]}", file=sys.stderr)
                for round_number in range(WARMUP + rounds):
                    for name, _, _ in pages:
                        sample = measure(browser, screen, urls[name], regions[name])
                        if round_number >= WARMUP:
                            results[name].append(sample)
                    print(f"round {round_number + 1 - WARMUP} of {rounds}"
                          if round_number >= WARMUP else "warm-up", file=sys.stderr, flush=True)
                version = browser.version
            finally:
                browser.close()
                screen.close()
    finally:
        server.close()
        shutil.rmtree(serving, ignore_errors=True)
    report(pages, results, memories, version, BROWSERS[kind].page_process)


if __name__ == "__main__":
    main()
