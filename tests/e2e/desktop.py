"""A private desktop for driving the real program as a player would.

Xvfb with a window manager for real window frames (openbox unless PELMARO_WM names another of
WINDOW_MANAGERS), a private session bus and accessibility bus so the window can be read through
AT-SPI, and nothing shared with other runs: each session has its own display number, HOME and
XDG_RUNTIME_DIR, and everything it starts is ended by PID.
"""

import functools
import glob
import os
import re
import select
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest

SESSION_MARKER = "PELMARO_E2E_SESSION"

# The window managers a player may have, each as it is started on a bare X server.
WINDOW_MANAGERS = {
    "openbox": ["openbox", "--sm-disable"],
    "icewm": ["icewm"],
    "xfwm4": ["xfwm4", "--compositor=off"],
    "metacity": ["metacity", "--replace", "--sm-disable", "--no-composite"],
    # In its own default configuration, which binds no Alt+F4.
    "fvwm": ["fvwm"],
    # GNOME on Xorg: mutter takes gnome-shell's settings (modal dialogs attached to their
    # parent among them) only in a session that says it is GNOME's.
    "mutter": ["mutter", "--x11", "--replace", "--sm-disable"],
    # KDE Plasma: KWin with its Breeze decoration, without compositing (Xvfb has no OpenGL).
    "kwin": ["kwin_x11", "--replace"],
    # A window manager that draws frames but does not announce them (no _NET_FRAME_EXTENTS).
    "blackbox": ["blackbox"],
    # A tiling one, which lays out every window in a tile and floats dialogs; it announces no
    # frames either. Its configuration (below) is written into the session's folder.
    "i3": ["i3", "-c", "{dir}/i3.conf"],
    # One that takes a window into its frame by steps, moving it inside the frame on the way.
    "fluxbox": ["fluxbox"],
}
# Window managers' configurations, where a stock one would ask the player first.
WINDOW_MANAGER_CONFIGURATION = {
    # The first line tells i3 the configuration's version; it guesses so from the rules
    # otherwise, and takes rules for an old version's.
    "i3": ("i3.conf", "# i3 config file (v4)\nfont pango:DejaVu Sans 8\n"),
    # fluxbox's style sets a wallpaper through fbsetbg, which on Debian 13 fails under Xvfb and
    # says so in a box of its own in the middle of the screen, under the program's box, where
    # the screen is read. Told that styles set none, fluxbox leaves the root as it is painted.
    "fluxbox": ("home/.fluxbox/overlay", "background: none\n"),
}
# What each desktop's session sets for every program in it, the game included.
SESSION_ENVIRONMENT = {
    "mutter": {"XDG_CURRENT_DESKTOP": "GNOME", "XDG_SESSION_DESKTOP": "gnome"},
    "kwin": {"XDG_CURRENT_DESKTOP": "KDE", "XDG_SESSION_DESKTOP": "KDE",
             "KDE_FULL_SESSION": "true"},
}
# What only the window manager itself is started with.
WINDOW_MANAGER_ENVIRONMENT = {
    "kwin": {"KWIN_COMPOSE": "N", "QT_QPA_PLATFORM": "xcb"},
}
# Plasma 6 keeps global shortcuts (Alt+F4 among them) in a daemon of its own, which its session
# starts beside KWin; Plasma 5's KWin handles them itself. Debian keeps it in the folder of the
# machine's architecture.
KGLOBALACCELD = next(iter(sorted(glob.glob("/usr/lib/*/libexec/kglobalacceld"))), None)
WINDOW_MANAGER = os.environ.get("PELMARO_WM", "openbox")
# Where every X server on the machine keeps its socket.
X11_SOCKETS = "/tmp/.X11-unix"


# A bus that lets every one of its clients talk to every other, and starts no service.
SYSTEM_BUS_CONFIGURATION = """<busconfig>
  <type>system</type>
  <listen>{address}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""

# What the desktop behind the windows is painted in: a colour that no window manager's theme here
# draws a frame in. A compositing window manager may paint a background of its own over it.
BACKDROP = (0x3c, 0x1f, 0x5a)

# Stretches every wait, for runs under a slow launcher such as valgrind.
SLOWNESS = float(os.environ.get("PELMARO_SLOWNESS", "1"))


def wait_for(predicate, timeout=10.0, interval=0.02, what="condition"):
    """Polls `predicate` until it returns something truthy; raises after `timeout` seconds
    (stretched by PELMARO_SLOWNESS)."""
    deadline = time.monotonic() + timeout * SLOWNESS
    while True:
        result = predicate()
        if result:
            return result
        if time.monotonic() > deadline:
            raise TimeoutError(f"timed out waiting for {what}")
        time.sleep(interval)


def settled(read, accept, timeout=10.0, what="a reading"):
    """Reads with `read` until `accept` takes the reading; returns the last reading, taken or
    not, so that a check can compare what settled and show what was seen when nothing did."""
    last = []

    def taken():
        last[:] = [read()]
        return accept(last[0])

    try:
        wait_for(taken, timeout=timeout, what=what)
    except TimeoutError:
        pass
    return last[0]


# How long an X server started is given to say it is ready, in seconds.
XVFB_READY = 10


def start_xvfb(size, spawn, options=()):
    """Starts Xvfb on a free display number, with one screen of `size` (width, height) at 24 bits
    and `options` besides, through `spawn` (called as subprocess.Popen is, it keeps the process
    to end it). Returns the process and the display's name (":N") once the X server has said
    it is ready; a server that has not within XVFB_READY seconds (stretched by
    PELMARO_SLOWNESS) is ended and the next free number tried."""
    width, height = size
    for display in range(40, 140):
        lock, path = _x_files(display)
        if os.path.exists(lock) or _answers(path):
            continue
        # Another system on this machine (a chroot beside this one) keeps its lock files where
        # this one cannot see them but shares the abstract sockets: Xvfb then takes the lock
        # here and gives up on the socket. Only an X server that says it is ready (-displayfd)
        # is this one's.
        ready, ready_out = os.pipe()
        try:
            xvfb = spawn(["Xvfb", f":{display}", "-displayfd", str(ready_out), "-screen", "0",
                          f"{width}x{height}x24", "-nolisten", "tcp", "-noreset", *options],
                         pass_fds=(ready_out,), stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL)
        finally:
            os.close(ready_out)
        try:
            said = _read_line(ready, timeout=XVFB_READY * SLOWNESS)
        finally:
            os.close(ready)
        if said == str(display) and xvfb.poll() is None:
            return xvfb, f":{display}"
        xvfb.kill()
        xvfb.wait()
    raise RuntimeError("no free display number for Xvfb")


def _read_line(fd, timeout):
    """The first line written to pipe `fd`, or "" when it closes or `timeout` passes."""
    deadline = time.monotonic() + timeout
    data = b""
    while b"\n" not in data:
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            break
        chunk = os.read(fd, 64)
        if not chunk:
            break
        data += chunk
    return data.split(b"\n")[0].decode(errors="replace").strip()


def _answers(path):
    """Whether an X server listens on the socket at `path`. An X server that was killed leaves
    its socket behind; the next one on that display number takes the place over."""
    if not os.path.exists(path):
        return False
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as probe:
        try:
            probe.connect(path)
        except OSError:
            return False
    return True


def _x_files(display):
    """The lock and the socket of the X server of display number `display`."""
    return f"/tmp/.X{display}-lock", os.path.join(X11_SOCKETS, f"X{display}")


class DesktopFault(TimeoutError):
    """What a test saw the desktop, not the program, fail to do, such as a compositor that
    never shows what the program drew."""


class Closing:
    """Ends with `close()` when used as a context manager."""

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Desktop(Closing):
    """Xvfb, a session bus, the accessibility bus and a window manager; use it as a context
    manager.

    To share one desktop among all the tests of a module:
        desktop = Desktop()
        setUpModule, tearDownModule = desktop.__enter__, desktop.close
    """

    def __init__(self, width=1024, height=768, accessibility=True, wm=None, x_resources=None,
                 wm_rules=""):
        """`wm` is a key of WINDOW_MANAGERS (PELMARO_WM or openbox by default);
        `x_resources` are loaded into the X server's resource database before anything starts
        (such as "Xft.dpi: 144"); `wm_rules` are added to the window manager's configuration
        (one of WINDOW_MANAGER_CONFIGURATION's)."""
        self.size = (width, height)
        self.with_accessibility = accessibility
        self.wm = wm or WINDOW_MANAGER
        if self.wm not in WINDOW_MANAGERS:
            raise ValueError(f"unknown window manager {self.wm!r}")
        self.x_resources = x_resources
        if wm_rules and self.wm not in WINDOW_MANAGER_CONFIGURATION:
            raise ValueError(f"{self.wm} takes no configuration here")
        self.wm_rules = wm_rules
        self.processes = []
        self.wm_log = None
        self.wm_process = None
        self._xlib = None
        self.bare_screen = None
        self.xvfb = None
        self.accessibility_bus = None
        self.dir = None
        self.env = {}

    # -- start-up -------------------------------------------------------------------------
    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def _spawn(self, argv, env=None, **kwargs):
        process = subprocess.Popen(argv, env=env or self.env, stdin=subprocess.DEVNULL,
                                   start_new_session=True, **kwargs)
        self.processes.append(process)
        return process

    def _start(self):
        self._start_private_folders()
        self._start_x()
        if self.x_resources:
            subprocess.run(["xrdb", "-merge"], input=self.x_resources, text=True, env=self.env,
                           check=True)
        self._start_session_bus()
        if self.with_accessibility:
            self._start_accessibility_bus()
        self._start_window_manager()

    def _start_private_folders(self):
        self.dir = tempfile.mkdtemp(prefix="pelmaro-e2e-")
        home = os.path.join(self.dir, "home")
        self.runtime = os.path.join(self.dir, "runtime")
        os.makedirs(home)
        os.makedirs(self.runtime, mode=0o700)
        base = {k: v for k, v in os.environ.items()
                if k in ("PATH", "LANG", "LC_ALL", "TZ", "ASAN_OPTIONS", "UBSAN_OPTIONS",
                         "LSAN_OPTIONS")}
        base.update(HOME=home, XDG_RUNTIME_DIR=self.runtime, **{SESSION_MARKER: self.dir})
        self.env = base

    def _start_session_bus(self):
        bus = os.path.join(self.dir, "bus")
        self._spawn(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                     f"--address=unix:path={bus}"],
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: os.path.exists(bus), what="the session bus")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = f"unix:path={bus}"
        self._start_system_bus()

    def _start_system_bus(self):
        """A system bus of the desktop's own, on which no service runs or is started: mutter
        registers the screens it manages with the machine's colour daemon there, and each
        desktop's would meet every other's and the machine's on the machine's bus."""
        bus = os.path.join(self.dir, "system-bus")
        config = os.path.join(self.dir, "system-bus.conf")
        with open(config, "w") as f:
            f.write(SYSTEM_BUS_CONFIGURATION.format(address=f"unix:path={bus}"))
        self._spawn(["dbus-daemon", f"--config-file={config}", "--nofork", "--nopidfile"],
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: os.path.exists(bus), what="the system bus")
        self.env["DBUS_SYSTEM_BUS_ADDRESS"] = f"unix:path={bus}"

    def _start_x(self):
        self.xvfb, display = start_xvfb(self.size, self._spawn)
        self.env["DISPLAY"] = display

    @staticmethod
    def _x_files(display):
        return _x_files(display)

    @staticmethod
    def _owns_lock(lock, process):
        try:
            with open(lock) as f:
                return int(f.read().strip()) == process.pid
        except (OSError, ValueError):
            return False

    def _start_accessibility_bus(self):
        self._spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately", "--a11y=1"],
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def owner():
            result = subprocess.run(
                ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                 "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                 "string:org.a11y.Bus"], env=self.env, capture_output=True, text=True)
            return "boolean true" in result.stdout
        wait_for(owner, what="the accessibility bus")
        reply = subprocess.run(
            ["dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus",
             "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
            env=self.env, capture_output=True, text=True, check=True)
        # Only for the reading side: programs under test ask the session bus for it, as they
        # would on a real desktop (Qt's bridge does not register when handed the address).
        self.accessibility_bus = reply.stdout.strip()

    def _start_window_manager(self):
        self.env.update(SESSION_ENVIRONMENT.get(self.wm, {}))
        if self.wm == "kwin" and KGLOBALACCELD:
            self._spawn([KGLOBALACCELD], env=self._wm_env(), stdout=subprocess.DEVNULL,
                        stderr=subprocess.DEVNULL)
        if self.wm in WINDOW_MANAGER_CONFIGURATION:
            name, text = WINDOW_MANAGER_CONFIGURATION[self.wm]
            path = os.path.join(self.dir, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text + self.wm_rules)
        self.wm_log = os.path.join(self.dir, "window-manager.log")
        self._launch_window_manager()

    def _wm_env(self):
        return dict(self.env, **WINDOW_MANAGER_ENVIRONMENT.get(self.wm, {}))

    def _launch_window_manager(self):
        # What the window manager says is kept, and shown with a failed test's output: a window
        # manager that stalls or falls over is the first thing to rule out there. One started
        # again adds to what the one before said.
        with open(self.wm_log, "a") as log:
            self.wm_process = self._spawn(
                [arg.format(dir=self.dir) for arg in WINDOW_MANAGERS[self.wm]], env=self._wm_env(),
                stdout=log, stderr=subprocess.STDOUT)
        # A window manager announces itself a little before it manages new windows; map probe
        # windows until one is managed.
        def managed():
            probe = subprocess.Popen(["xmessage", "-name", "probe", "probe"], env=self.env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                time.sleep(0.2)
                return "0x" in self.x("xprop", "-root", "_NET_CLIENT_LIST")
            finally:
                probe.kill()
                probe.wait()
        wait_for(managed, timeout=20, interval=0.1, what=f"{self.wm} to manage windows")

        # On a busy machine a window manager can take a good while over the probes it was sent.
        # What counts is that no probe is left on the screen: a window manager may keep a probe
        # that was gone before it had finished taking it on in its list for a while (openbox
        # did, under load), and a window that no longer exists is nobody's to find.
        def probes_gone():
            listed = re.findall(r"0x[0-9a-f]+", self.x("xprop", "-root", "_NET_CLIENT_LIST"))
            return not any('"probe"' in self.x("xprop", "-id", window, "WM_CLASS")
                           for window in listed)
        wait_for(probes_gone, timeout=30, what="the probe windows to go")
        if self.bare_screen is None:
            self._remember_the_bare_screen()

    def _remember_the_bare_screen(self):
        """Paints the root in BACKDROP and keeps a screenshot (a PPM file) of the desktop with
        no window on it, taken once two in a row agree (a compositing window manager may still
        be fading the probes out): what windows are told apart from on the screen."""
        self.x("xsetroot", "-solid", "#%02x%02x%02x" % BACKDROP, check=True)
        shots = []

        def steady():
            shots.append(subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"],
                                        env=self.env, capture_output=True, check=True).stdout)
            return len(shots) > 1 and shots[-1] == shots[-2]
        wait_for(steady, interval=0.1, what="the bare desktop to settle")
        self.bare_screen = os.path.join(self.dir, "bare-screen.ppm")
        with open(self.bare_screen, "wb") as f:
            f.write(shots[-1])

    # -- helpers --------------------------------------------------------------------------
    def input_taken(self):
        """Waits until the X server has taken the pointer's and the keyboard's events faked so
        far, which it shows by holding no button and no key. Faked events wait in the server's
        input queue; Xvfb has been seen to leave a click's release there until the next
        program's request moved the pointer away, so that the release landed elsewhere, and
        to leave a click or Alt+F4 there until something else woke it, many seconds later.
        Each question asked here wakes it."""
        from Xlib import X, display  # only tests that play need it

        if self._xlib is None:
            self._xlib = self._connect_xlib(display)
        root = self._xlib.screen().root
        buttons = X.Button1Mask | X.Button2Mask | X.Button3Mask | X.Button4Mask | X.Button5Mask

        def none_held():
            return not root.query_pointer().mask & buttons and not any(self._xlib.query_keymap())
        wait_for(none_held, what="the X server to take the faked input")

    def window_manager_caught_up(self):
        """Returns once the window manager has handled everything that reached it so far, such
        as a click on a frame's button: it handles its events in order, and a window mapped now
        is listed (_NET_CLIENT_LIST) only once it has come to that. The window takes no input
        (ICCCM's input hint, and a user time of 0, which asks not to be focused when mapped),
        so that the keyboard stays where it was; it is gone again on return."""
        from Xlib import X, Xatom, Xutil, display  # only tests that play need it

        connection = self._connect_xlib(display)
        try:
            root = connection.screen().root
            probe = root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
            probe.set_wm_name("round trip")
            probe.set_wm_hints(flags=Xutil.InputHint, input=0)
            probe.change_property(connection.intern_atom("_NET_WM_USER_TIME"), Xatom.CARDINAL,
                                  32, [0])
            probe.map()
            connection.sync()
            listed = connection.intern_atom("_NET_CLIENT_LIST")

            def managed():
                found = root.get_full_property(listed, Xatom.WINDOW)
                return found is not None and probe.id in found.value
            wait_for(managed, what=f"{self.wm} to take on a window")
            probe.destroy()
            connection.sync()
        finally:
            connection.close()

    @functools.cached_property
    def ignores_frame_requests(self):
        """Whether the window manager lists the request for a window's frame
        (_NET_REQUEST_FRAME_EXTENTS) as supported, yet does not answer it before it maps the
        window, as fluxbox does. Asked of a window of its own, never mapped, which is given 5
        seconds (stretched by PELMARO_SLOWNESS) for the answer."""
        from Xlib import X, display, protocol  # only tests that play need it

        if "_NET_REQUEST_FRAME_EXTENTS" not in self.x("xprop", "-root", "_NET_SUPPORTED"):
            return False
        connection = self._connect_xlib(display)
        try:
            root = connection.screen().root
            window = root.create_window(0, 0, 100, 100, 0, X.CopyFromParent)
            request = protocol.event.ClientMessage(
                window=window, client_type=connection.intern_atom("_NET_REQUEST_FRAME_EXTENTS"),
                data=(32, [0, 0, 0, 0, 0]))
            root.send_event(request,
                            event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
            extents = connection.intern_atom("_NET_FRAME_EXTENTS")
            try:
                wait_for(lambda: window.get_full_property(extents, X.AnyPropertyType),
                         timeout=5, what="the answer to a request for a frame")
                return False
            except TimeoutError:
                return True
            finally:
                window.destroy()
                connection.sync()
        finally:
            connection.close()

    @functools.cached_property
    def tells_a_box_its_frame(self):
        """Whether the window manager answers the request for a box's frame, before it maps the
        box, with the frame it then gives it: asked of a box of its own (a dialog of fixed
        size, with no input, not to take the keyboard), mapped once answered. fluxbox 1.3.7
        answers every window with a resizable one's frame, handle and all, and then frames a
        box of fixed size without the handle."""
        from Xlib import X, Xatom, Xutil, display, protocol  # only tests that play need it

        if self.ignores_frame_requests or "_NET_REQUEST_FRAME_EXTENTS" not in self.x(
                "xprop", "-root", "_NET_SUPPORTED"):
            return False
        connection = self._connect_xlib(display)
        try:
            root = connection.screen().root
            box = root.create_window(0, 0, 100, 50, 0, X.CopyFromParent)
            box.set_wm_name("probe box")
            box.set_wm_hints(flags=Xutil.InputHint, input=0)
            box.set_wm_normal_hints(flags=Xutil.PMinSize | Xutil.PMaxSize, min_width=100,
                                    min_height=50, max_width=100, max_height=50)
            box.change_property(connection.intern_atom("_NET_WM_WINDOW_TYPE"), Xatom.ATOM, 32,
                                [connection.intern_atom("_NET_WM_WINDOW_TYPE_DIALOG")])
            box.change_property(connection.intern_atom("_NET_WM_USER_TIME"), Xatom.CARDINAL,
                                32, [0])
            request = protocol.event.ClientMessage(
                window=box, client_type=connection.intern_atom("_NET_REQUEST_FRAME_EXTENTS"),
                data=(32, [0, 0, 0, 0, 0]))
            root.send_event(request,
                            event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
            extents = connection.intern_atom("_NET_FRAME_EXTENTS")
            listed = connection.intern_atom("_NET_CLIENT_LIST")
            try:
                told = wait_for(lambda: box.get_full_property(extents, Xatom.CARDINAL),
                                what="the answer to a request for a box's frame").value
                box.map()

                def managed():
                    found = root.get_full_property(listed, Xatom.WINDOW)
                    return found is not None and box.id in found.value
                wait_for(managed, what=f"{self.wm} to take on a box")
                connection.sync()
                return list(told) == list(box.get_full_property(extents, Xatom.CARDINAL).value)
            finally:
                box.destroy()
                connection.sync()
        finally:
            connection.close()

    def _connect_xlib(self, display):
        """A connection of python-xlib's to this desktop's X server, which takes the key to the
        display from the process's environment, as XWayland's has one."""
        saved = os.environ.get("XAUTHORITY")
        if "XAUTHORITY" in self.env:
            os.environ["XAUTHORITY"] = self.env["XAUTHORITY"]
        try:
            return display.Display(self.env["DISPLAY"])
        finally:
            if saved is None:
                os.environ.pop("XAUTHORITY", None)
            else:
                os.environ["XAUTHORITY"] = saved

    def x(self, *argv, check=False):
        """Runs an X client on this display and returns its standard output."""
        result = subprocess.run(list(argv), env=self.env, capture_output=True, text=True,
                                check=check)
        return result.stdout

    def wm_state(self):
        """Whether the window manager runs, for a failure's message."""
        status = self.wm_process.poll() if self.wm_process else None
        return f"{self.wm} runs" if status is None else f"{self.wm} ended with status {status}"

    def restart_fallen_window_manager(self):
        """Starts the window manager again if it has ended, as a desktop's session does with its
        own, and says so with what it said on stderr; returns whether it had ended."""
        status = self.wm_process.poll() if self.wm_process else None
        if status is None:
            return False
        print(f"-- {self.wm} fell over (status {status}); started again", file=sys.stderr)
        self._show_wm_log()
        # The list of windows the fallen one left on the root would pass for the new one's.
        self.x("xprop", "-root", "-remove", "_NET_CLIENT_LIST", check=True)
        self._launch_window_manager()
        return True

    def rerun_after_a_desktop_fault(self, cls):
        """A class decorator for tests on this desktop: a test during which the window manager
        falls over, or which sees another DesktopFault, is run once more (on the window manager
        started again). Window managers are not ours: mutter, for one, aborts on any X error,
        its own requests' included, and once did as the game closed, on a window already gone
        (BadWindow on its ChangeWindowAttributes under load); mutter 43 has also gone on
        showing a window as it was before a resize for half a minute. A test that meets a
        fault again fails."""
        for name in unittest.TestLoader().getTestCaseNames(cls):
            setattr(cls, name, self._rerun_on_a_fault(getattr(cls, name)))
        return cls

    def _rerun_on_a_fault(self, test):
        @functools.wraps(test)
        def run(case):
            # One that fell as the test before it ended is started again first.
            self.restart_fallen_window_manager()
            try:
                return test(case)
            except DesktopFault as fault:
                print(f"-- {fault}; the test is run once more", file=sys.stderr)
                self.restart_fallen_window_manager()
            except Exception:
                if not self.restart_fallen_window_manager():
                    raise
            return test(case)
        return run

    def close(self):
        if self.dir is None:
            return
        if self._xlib is not None:
            from Xlib import error  # imported with the connection

            try:
                self._xlib.close()
            except error.ConnectionClosedError:
                pass  # a test ended the X server
            self._xlib = None
        for process in reversed(self.processes):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for process in reversed(self.processes):
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()
        self._end_strays()
        self._remove_x_files()
        self.processes.clear()
        self._show_wm_log()
        shutil.rmtree(self.dir, ignore_errors=True)
        self.dir = None

    def _show_wm_log(self):
        """Prints what the window manager said, if anything, on stderr: CTest shows it only
        with a failed test's output."""
        if self.wm_log is None:
            return  # no window manager was started
        try:
            with open(self.wm_log, errors="replace") as log:
                said = log.read().strip()
        except OSError:
            return
        if said:
            print(f"-- {self.wm} said:\n{said[-4000:]}", file=sys.stderr)

    def _remove_x_files(self):
        """An X server that is killed, as one test kills it on purpose, leaves its lock and
        socket in /tmp, and each left there would keep its display number from later runs."""
        if self.xvfb is None:
            return
        files = self._x_files(self.env["DISPLAY"].lstrip(":"))
        if self._owns_lock(files[0], self.xvfb):
            for path in files:
                try:
                    os.remove(path)
                except FileNotFoundError:
                    pass
        self.xvfb = None

    def _end_strays(self):
        """Bus-activated helpers are re-parented away from us; they carry the session marker."""
        marker = f"{SESSION_MARKER}={self.dir}".encode()
        for pid in os.listdir("/proc"):
            if not pid.isdigit():
                continue
            try:
                with open(f"/proc/{pid}/environ", "rb") as f:
                    if marker in f.read().split(b"\0"):
                        os.kill(int(pid), signal.SIGKILL)
            except (OSError, ProcessLookupError):
                pass


class PublishedSettings(Closing):
    """Settings published to the desktop's X11 programs as a desktop's settings daemon publishes
    them (XSETTINGS: GNOME's gsd-xsettings, Plasma's own), here by xsettingsd, such as
    {"Gtk/FontName": "Cantarell 11"}. Use as a context manager: they are withdrawn on exit."""

    def __init__(self, desktop, settings):
        from Xlib import X, display  # only the tests that publish need it

        self.desktop = desktop
        config = os.path.join(desktop.dir, "xsettingsd.conf")
        with open(config, "w") as f:
            for name, value in settings.items():
                f.write(f'{name} "{value}"\n')
        connection = display.Display(desktop.env["DISPLAY"])
        selection = connection.intern_atom("_XSETTINGS_S0")
        self.owned = lambda: connection.get_selection_owner(selection) != X.NONE
        self.process = subprocess.Popen(["xsettingsd", "-c", config], env=desktop.env,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        wait_for(self.owned, what="the settings to be published")

    def close(self):
        self.process.terminate()
        self.process.wait()
        wait_for(lambda: not self.owned(), what="the settings to be withdrawn")


class WaylandDesktop(Desktop):
    """GNOME's compositor, mutter, headless on a virtual 1024 × 768 monitor, as Debian 12's
    default session runs it: a Wayland display and, unless `x11` is false, XWayland beside it
    (with mutter as its window manager), a private session bus and the accessibility bus.
    The environment names both displays, as a GNOME on Wayland session does."""

    WAYLAND_DISPLAY = "pelmaro-wayland"

    def __init__(self, x11=True, accessibility=True):
        super().__init__(accessibility=accessibility)
        self.wm = "mutter"
        self.x11 = x11
        self.compositor = None

    def _start(self):
        self._start_private_folders()
        self._start_session_bus()
        if self.with_accessibility:
            self._start_accessibility_bus()
        # As a GNOME session starts it, so that mutter takes gnome-shell's settings.
        self.env.update(SESSION_ENVIRONMENT["mutter"])
        log_path = os.path.join(self.dir, "mutter.log")
        argv = ["mutter", "--wayland", "--headless", "--virtual-monitor", "1024x768",
                f"--wayland-display={self.WAYLAND_DISPLAY}"]
        if not self.x11:
            argv.append("--no-x11")
        else:
            self._make_x11_socket_folder()
        with open(log_path, "w") as log:
            self.compositor = self._spawn(argv, stdout=log, stderr=subprocess.STDOUT)
        socket = os.path.join(self.runtime, self.WAYLAND_DISPLAY)
        wait_for(lambda: os.path.exists(socket) or self.compositor.poll() is not None,
                 timeout=30, what="mutter's Wayland socket")
        if self.compositor.poll() is not None:
            with open(log_path) as log:
                raise RuntimeError(f"mutter did not start:\n{log.read()}")
        self.env.update(WAYLAND_DISPLAY=self.WAYLAND_DISPLAY, XDG_SESSION_TYPE="wayland")
        if self.x11:
            self._find_xwayland(log_path)

    def close(self):
        # Ended on its own, mutter removes XWayland's locks and sockets from /tmp; ended
        # together with XWayland, as the rest of the desktop is, it leaves them behind.
        if self.compositor is not None and self.compositor.poll() is None:
            self.compositor.terminate()
            try:
                self.compositor.wait(timeout=5)
            except subprocess.TimeoutExpired:
                pass
        super().close()

    @staticmethod
    def _make_x11_socket_folder():
        """XWayland's sockets live with every X server's, in a folder that a booted system
        keeps world-writable and sticky (systemd-tmpfiles makes it so). mutter refuses the
        folder in any other mode, and where it is missing makes it itself under the umask, and
        then refuses its own."""
        os.makedirs(X11_SOCKETS, exist_ok=True)
        status = os.stat(X11_SOCKETS)
        if status.st_mode & 0o7777 != 0o1777 and status.st_uid == os.getuid():
            os.chmod(X11_SOCKETS, 0o1777)

    def _find_xwayland(self, log_path):
        """mutter names its X display in its log and keeps the display's key in the runtime
        folder; it is ready once it answers as a managed desktop."""
        def display():
            with open(log_path) as log:
                found = re.findall(r"Using public X11 display (:\d+)", log.read())
            auth = glob.glob(os.path.join(self.runtime, ".mutter-Xwaylandauth.*"))
            return (found[0], auth[0]) if found and auth else None
        number, auth = wait_for(display, timeout=30, what="mutter's XWayland display")
        self.env.update(DISPLAY=number, XAUTHORITY=auth)
        wait_for(lambda: "window id" in self.x("xprop", "-root", "_NET_SUPPORTING_WM_CHECK"),
                 timeout=30, what="mutter to manage XWayland's windows")
