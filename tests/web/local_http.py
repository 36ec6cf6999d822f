"""A static web server for one folder, and a recorder of every request a browser sends through
it as its proxy; both on 127.0.0.1 only, on a port the system picks free."""

import functools
import http.server
import threading

from desktop import Closing


class _Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class StaticServer(Closing):
    """Python's own static server (as `python3 -m http.server` serves), for `folder`."""

    def __init__(self, folder):
        self.folder = folder
        handler = functools.partial(_Quiet, directory=folder)
        self.served = []
        served = self.served

        class Recording(handler.func):
            def do_GET(self):
                served.append(self.path)
                super().do_GET()

        self.server = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), functools.partial(Recording, directory=folder))
        self.port = self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def url(self, name):
        return f"http://127.0.0.1:{self.port}/{name}"

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class RequestRecorder(Closing):
    """A proxy that forwards nothing: it notes each request (its URL, or the host and port of a
    tunnel asked for) and refuses it, except those for `allowed`'s server, which it passes on."""

    def __init__(self, allowed=None):
        self.requests = []
        requests = self.requests
        allowed_server = allowed

        class Handler(http.server.BaseHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def do_CONNECT(self):
                requests.append(f"CONNECT {self.path}")
                self.send_error(403)

            def do_GET(self):
                requests.append(self.path)
                prefix = allowed_server.url("") if allowed_server else None
                if prefix and self.path.startswith(prefix):
                    # Served as the server itself would serve it.
                    name = self.path[len(prefix):]
                    path = allowed_server.server.RequestHandlerClass.keywords["directory"]
                    try:
                        with open(f"{path}/{name}", "rb") as f:
                            body = f.read()
                    except OSError:
                        self.send_error(404)
                        return
                    self.send_response(200)
                    self.send_header("Content-Type", "text/html")
                    self.send_header("Content-Length", str(len(body)))
                    self.end_headers()
                    self.wfile.write(body)
                    return
                self.send_error(403)

            do_POST = do_HEAD = do_PUT = do_OPTIONS = do_GET

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.address = self.server.server_address
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()
