"""Where each top-level window stood on the screen from the moment it was first shown, as the X
server reported it to a watcher that was listening before the program started: a window the
program puts in place only after showing it elsewhere is seen there, however briefly.

A framed window is shown through its frame, the child of the root that the window manager
reparents it into: the frame's place, reported by the X server, is what the player sees move.
"""

import itertools
import os
import select
import signal
import threading
import time

from desktop import SLOWNESS, Closing, wait_for


class Showings(Closing):
    """Listens to the root's children on `desktop`'s X server from its creation on. Use as a
    context manager, or close it."""

    def __init__(self, desktop):
        from Xlib import X, display  # only the tests that play need python-xlib

        self._X = X
        self.connection = desktop._connect_xlib(display)
        self.root = self.connection.screen().root
        # The root's own structure too: Qt answers a ping to the root with that mask.
        self.root.change_attributes(
            event_mask=X.SubstructureNotifyMask | X.StructureNotifyMask)
        self.connection.sync()
        # For each child of the root: its geometry as (x, y, width, height) now, whether it is
        # mapped, and every geometry it has had since it was first mapped.
        self._now = {}
        self._mapped = set()
        self._shown = {}
        self._ping = self.connection.intern_atom("_NET_WM_PING")
        self._pings = itertools.count(1)
        self._answered = set()

    def _read(self):
        X = self._X
        while self.connection.pending_events():
            event = self.connection.next_event()
            # python-xlib keeps the flag of an event one client sent another in its type.
            kind = event.type & 0x7F
            if kind == X.ClientMessage:
                format_, data = event.data
                if format_ == 32 and data[0] == self._ping:
                    self._answered.add(data[1])
                continue
            window = getattr(event, "window", None)
            if window is None:
                continue
            key = window.id
            if kind in (X.CreateNotify, X.ConfigureNotify) and event.window.id != self.root.id:
                self._now[key] = (event.x, event.y, event.width + 2 * event.border_width,
                                  event.height + 2 * event.border_width)
                if key in self._mapped:
                    self._note(key)
            elif kind == X.MapNotify and key in self._now:
                self._mapped.add(key)
                self._note(key)
            elif kind == X.UnmapNotify:
                self._mapped.discard(key)
            elif kind == X.ReparentNotify and event.parent.id != self.root.id:
                # Taken into a frame: from now on the frame shows it.
                self._now.pop(key, None)
                self._mapped.discard(key)

    def _note(self, key):
        places = self._shown.setdefault(key, [])
        if not places or places[-1] != self._now[key]:
            places.append(self._now[key])

    def frame_of(self, window):
        """The child of the root that holds X window `window` (as "0x…" or a number)."""
        current = self.connection.create_resource_object(
            "window", int(window, 16) if isinstance(window, str) else window)
        while True:
            parent = current.query_tree().parent
            if parent.id == self.root.id:
                return current.id
            current = parent

    def places(self, window):
        """Every place (x, y, width, height) that the frame of `window` has had on the screen
        since it was first shown, in order: one, where it was shown in its place at once."""
        frame = self.frame_of(window)
        self.connection.sync()
        self._read()
        return list(self._shown.get(frame, []))

    def answered(self, window):
        """Returns once the program of `window` has handled every X event that reached it
        before now: it answers a window manager's ping (_NET_WM_PING, which Qt answers as it
        reads it, in order with the rest) by sending it on to the root."""
        from Xlib import protocol

        X = self._X
        target = self.connection.create_resource_object(
            "window", int(window, 16) if isinstance(window, str) else window)
        # The ping's time stamp tells this ping's answer from any other, a window manager's
        # among them: theirs are the server's time, milliseconds since it started.
        stamp = 0xFFFF0000 + next(self._pings)
        ping = protocol.event.ClientMessage(
            window=target, client_type=self.connection.intern_atom("WM_PROTOCOLS"),
            data=(32, [self._ping, stamp, target.id, 0, 0]))
        target.send_event(ping, event_mask=X.NoEventMask)
        self.connection.flush()

        def answer():
            self.connection.sync()
            self._read()
            return stamp in self._answered
        wait_for(answer, what="the program to answer a ping")

    def close(self):
        self.connection.close()


class StoppedAtFraming(Closing):
    """Stands in for a program slow to go on once its window is framed: stops the program of the
    first window that the window manager of `desktop` takes into a frame, from that moment, and
    looks at the screen meanwhile, `look(window)` (X window "0x…") telling what it shows of
    the window, or None for nothing. The program goes on once two looks in a row agree on
    something shown (what the window manager shows of a window whose program stands still),
    or after `moment` seconds of nothing (stretched by PELMARO_SLOWNESS). Listens from its
    creation on, in a thread of its own; `seen()` waits for it to be done."""

    def __init__(self, desktop, look, moment=3.0):
        from Xlib import X, display  # only the tests that play need python-xlib

        self._X = X
        self._look = look
        self._moment = moment * SLOWNESS
        self.connection = desktop._connect_xlib(display)
        self.root = self.connection.screen().root
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.connection.sync()
        self._pid_atom = self.connection.intern_atom("_NET_WM_PID")
        self.window = None
        self._looks = []
        self._error = None
        self._done = threading.Event()
        self._thread = threading.Thread(target=self._watch, daemon=True)
        self._thread.start()

    def _watch(self):
        try:
            while not self._done.is_set():
                select.select([self.connection.fileno()], [], [], 0.05)
                while self.connection.pending_events():
                    event = self.connection.next_event()
                    if (event.type & 0x7F) != self._X.ReparentNotify \
                            or event.parent.id == self.root.id:
                        continue
                    pid = event.window.get_full_property(self._pid_atom, self._X.AnyPropertyType)
                    if pid is not None and len(pid.value) == 1:
                        self._stopped(int(pid.value[0]), hex(event.window.id))
                        return
        except Exception as error:  # reported to the test by seen()
            self._error = error
        finally:
            self._done.set()

    def _stopped(self, pid, window):
        os.kill(pid, signal.SIGSTOP)
        self.window = window
        try:
            deadline = time.monotonic() + self._moment
            while time.monotonic() < deadline:
                self._looks.append(self._look(window))
                last = self._looks[-2:]
                if len(last) == 2 and all(look is not None for look in last) \
                        and last[0] == last[1]:
                    break
        finally:
            os.kill(pid, signal.SIGCONT)

    def seen(self, timeout=120):
        """What the screen showed of the window while its program was stopped, look by look;
        empty where no window was framed. Waits until the program goes on."""
        self._done.wait(timeout * SLOWNESS)
        if self._error is not None:
            raise self._error
        return list(self._looks)

    def close(self):
        self._done.set()
        self._thread.join()
        self.connection.close()
