"""The README's first command on a fresh system, as a newcomer there meets it: scripts/play.sh
builds the game and starts it; the game comes up on the display it is given, and it closes as
a player closes it. Run by scripts/test-release.sh on this machine, for a fresh system in a
folder of its own: the command runs inside that system (chroot), the display is a private one
of this machine (Xvfb with openbox), reached through the X server's socket.

Usage: fresh_play.py ROOT   (ROOT holds the fresh system, the project in ROOT/root/pelmaro)
"""

import os
import subprocess
import sys
import tempfile
import time

from desktop import Desktop, settled, wait_for
from player import DESIGNED, outer_geometry, windows_of

TITLE = "pelmaro_ostrev&dunmel"
# Installing the build set and building on a fresh system take minutes; a stuck build, not
# this long.
BUILD_TIMEOUT = 40 * 60


def main(root):
    with Desktop(accessibility=False) as desktop:
        # What a graphical session gives every program: its display and a private runtime
        # folder; nothing else of this machine's environment reaches the fresh system.
        runtime = tempfile.mkdtemp(prefix="pelmaro-runtime-", dir=os.path.join(root, "tmp"))
        environment = ["HOME=/root", "PATH=/usr/sbin:/usr/bin:/sbin:/bin",
                       f"DISPLAY={desktop.env['DISPLAY']}",
                       f"XDG_RUNTIME_DIR=/tmp/{os.path.basename(runtime)}"]
        # Each step execs the next, so the game keeps the process that is started here.
        process = subprocess.Popen(
            ["chroot", root, "/usr/bin/env", "-i", *environment,
             "bash", "-c", "cd /root/pelmaro && exec scripts/play.sh"],
            stdin=subprocess.DEVNULL)
        try:
            play(desktop, process)
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()


def play(desktop, process):
    """Waits for the game that `process` builds and starts, checks it, and closes it."""
    started = time.monotonic()

    def shown():
        if process.poll() is not None:
            raise AssertionError(f"scripts/play.sh ended with status {process.returncode} "
                                 "before the game was shown")
        found = windows_of(desktop, process.pid)
        return found[0] if found else None
    window = wait_for(shown, timeout=BUILD_TIMEOUT, interval=0.5, what="the game's window")
    print(f"== the game is shown, {time.monotonic() - started:.0f} s after scripts/play.sh "
          "started", flush=True)

    title = desktop.x("xprop", "-id", window, "_NET_WM_NAME")
    if f'"{TITLE}"' not in title:
        raise AssertionError(f"the window is not the game's: {title.strip()}")
    place = settled(lambda: outer_geometry(desktop, window), lambda place: place == DESIGNED,
                    what="the window at its place")
    if place != DESIGNED:
        raise AssertionError(f"the window is at {place}, not {DESIGNED}")

    desktop.x("xdotool", "windowactivate", "--sync", str(int(window, 16)), "key", "alt+F4",
              check=True)

    # A faked key can wait in the X server's input queue until some program's request wakes
    # the server (see Desktop.input_taken, which takes python-xlib, not installed for this
    # run): each look at the pointer here is such a request.
    def ended():
        desktop.x("xdotool", "getmouselocation")
        return process.poll() is not None
    wait_for(ended, timeout=30, interval=0.2, what="the game to end after Alt+F4")
    status = process.returncode
    if status != 0:
        raise AssertionError(f"the game ended with status {status} when it was closed")
    print("== the game closed with Alt+F4, status 0", flush=True)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    try:
        main(os.path.abspath(sys.argv[1]))
    except (AssertionError, TimeoutError) as failure:
        sys.exit(f"pelmaro: scripts/play.sh on the fresh system: {failure}")
