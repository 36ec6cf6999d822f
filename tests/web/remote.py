"""A browser's own automation channel, as the tests and the benchmark speak to it: Chromium's
DevTools protocol over a pair of pipes (--remote-debugging-pipe: JSON messages ended by a NUL
byte, commands read on the browser's descriptor 3, replies written on 4), and Firefox's
Marionette (JSON messages each led by its length, over a loopback TCP connection)."""

import json
import os
import select
import socket
import time

# One command may take this long to be answered, however busy the machine.
TIMEOUT = 30


class DevToolsPipe:
    """The pipes to one Chromium: `launch(argv)` is the command line that starts it on them,
    run with `pass_fds=self.fds`; once it has started, `started()` drops this side's copies of
    the browser's ends."""

    def __init__(self):
        to_browser, self.commands = os.pipe()
        self.replies, from_browser = os.pipe()
        self.fds = (to_browser, from_browser)
        self.buffer = b""
        self.next_id = 0

    def launch(self, argv):
        to_browser, from_browser = self.fds
        return ["sh", "-c", f'exec 3<&{to_browser} 4>&{from_browser}; exec "$@"', argv[0],
                argv[0], "--remote-debugging-pipe", *argv[1:]]

    def started(self):
        for fd in self.fds:
            os.close(fd)
        self.fds = ()

    def send(self, method, session=None, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        os.write(self.commands, json.dumps(message).encode() + b"\0")
        return self.next_id

    def reply(self, wanted):
        """The reply to command `wanted`; events and other replies on the way are dropped."""
        deadline = time.monotonic() + TIMEOUT
        while True:
            while b"\0" in self.buffer:
                line, self.buffer = self.buffer.split(b"\0", 1)
                message = json.loads(line)
                if message.get("id") == wanted:
                    if "error" in message:
                        raise RuntimeError(f"the browser said {message['error']}")
                    return message["result"]
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.replies], [], [], left)[0]:
                raise TimeoutError("the browser did not answer")
            chunk = os.read(self.replies, 1 << 16)
            if not chunk:
                raise RuntimeError("the browser ended")
            self.buffer += chunk

    def call(self, method, session=None, **params):
        return self.reply(self.send(method, session, **params))

    def page_session(self):
        """A session attached to the browser's first tab (the page it was started on)."""
        pages = [target for target in self.call("Target.getTargets")["targetInfos"]
                 if target["type"] == "page"]
        if not pages:
            return None
        return self.call("Target.attachToTarget", targetId=pages[0]["targetId"],
                         flatten=True)["sessionId"]

    def close(self):
        for fd in (*self.fds, self.commands, self.replies):
            try:
                os.close(fd)
            except OSError:
                pass
        self.fds = ()


def free_port():
    """A loopback TCP port no one listens on now."""
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Marionette:
    """A connection to the Marionette of a Firefox started with --marionette and the preference
    "marionette.port" set to `port`; None from `connect` while it does not listen yet."""

    def __init__(self, connection):
        self.connection = connection
        self.connection.settimeout(TIMEOUT)
        self.buffer = b""
        self.next_id = 0
        self.read()  # its greeting

    @classmethod
    def connect(cls, port):
        try:
            return cls(socket.create_connection(("127.0.0.1", port), timeout=1))
        except OSError:
            return None

    def new_session(self, **capabilities):
        """Starts a WebDriver session on the browser's current tab; its capabilities."""
        return self.call("WebDriver:NewSession",
                         capabilities={"alwaysMatch": capabilities})["capabilities"]

    def read(self):
        while b":" not in self.buffer:
            self.receive()
        length, rest = self.buffer.split(b":", 1)
        while len(rest) < int(length):
            self.receive()
            rest = self.buffer.split(b":", 1)[1]
        self.buffer = rest[int(length):]
        return json.loads(rest[:int(length)])

    def receive(self):
        chunk = self.connection.recv(1 << 16)
        if not chunk:
            raise RuntimeError("the browser ended")
        self.buffer += chunk

    def send(self, command, **params):
        self.next_id += 1
        message = json.dumps([0, self.next_id, command, params]).encode()
        self.connection.sendall(str(len(message)).encode() + b":" + message)
        return self.next_id

    def reply(self, wanted):
        while True:
            _, number, error, result = self.read()
            if number == wanted:
                if error:
                    raise RuntimeError(f"the browser said {error}")
                return result

    def call(self, command, **params):
        return self.reply(self.send(command, **params))

    def close(self):
        self.connection.close()
