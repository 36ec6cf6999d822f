"""Orca, the screen reader, on a private desktop, heard as it speaks.

With no speech engine Orca still writes every utterance to its debug file. That file is given
as a terminal: Python writes a terminal line by line, where it would buffer a plain file, so
each utterance can be waited for as it is spoken.
"""

import os
import pty
import re
import subprocess
import threading
import time

from desktop import Closing, wait_for

# A line of Orca's debug output that holds an utterance: "… SPEECH OUTPUT: 'text'[{…}]".
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'\s*[\[{]")


class ScreenReader(Closing):
    """Orca on `desktop`, reviewing whatever window is active. Use as a context manager."""

    def __init__(self, desktop):
        self.desktop = desktop
        self.utterances = []
        self._lock = threading.Lock()
        self._last_heard = time.monotonic()
        # This side holds the terminal's other end open as long as Orca runs: a terminal that
        # nobody holds reads as ended, and Orca opens it only by name, and later.
        self._terminal, self._orca_end = pty.openpty()
        self.process = subprocess.Popen(
            ["orca", "--replace", "--disable", "braille", "--debug-file",
             os.ttyname(self._orca_end)],
            env=desktop.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, start_new_session=True)
        self._reader = threading.Thread(target=self._listen, daemon=True)
        self._reader.start()
        try:
            self.wait_for("Screen reader on", timeout=30)
        except BaseException:
            self.close()
            raise

    def _listen(self):
        pending = b""
        while True:
            try:
                chunk = os.read(self._terminal, 65536)
            except OSError:
                return
            if not chunk:
                return
            self._last_heard = time.monotonic()
            pending += chunk
            *lines, pending = pending.split(b"\n")
            for line in lines:
                text = line.decode("utf-8", "replace")
                found = SPOKEN.search(text)
                if found:
                    with self._lock:
                        self.utterances.append(found.group(1))

    def wait_quiet(self, seconds=1.0, timeout=60):
        """Waits until Orca has logged nothing for `seconds`: it has dealt with every event
        so far (a burst of fast clicks floods its queue, and it skips what it is late for)."""
        wait_for(lambda: time.monotonic() - self._last_heard > seconds, timeout=timeout,
                 interval=0.1, what="Orca to catch up")

    def mark(self):
        """A point in what has been said, to wait for what is said after it."""
        with self._lock:
            return len(self.utterances)

    def said(self, since=0):
        with self._lock:
            return self.utterances[since:]

    def wait_for(self, text, since=0, timeout=10):
        """The first utterance after `since` that holds `text`."""
        def heard():
            return next((said for said in self.said(since) if text in said), None)
        try:
            return wait_for(heard, timeout=timeout, what=f"Orca to say {text!r}")
        except TimeoutError:
            raise AssertionError(f"Orca did not say {text!r}; it said {self.said(since)}")

    def press(self, key, expect=None, timeout=10):
        """Presses `key` (an xdotool key name, such as KP_Subtract or Insert+KP_Home) and, if
        `expect` is given, returns what Orca says that holds it."""
        since = self.mark()
        self.desktop.x("xdotool", "key", "--delay", "0", key, check=True)
        self.desktop.input_taken()
        return self.wait_for(expect, since, timeout) if expect is not None else None

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=15)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        # With both holders of Orca's end gone, the listener reads to the end and stops.
        os.close(self._orca_end)
        self._reader.join(timeout=5)
        os.close(self._terminal)
