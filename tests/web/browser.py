"""The page in a real browser on a private desktop, seen and played as a person would.

Chromium or Firefox ESR (PELMARO_BROWSER) shows the page on the desktop of tests/e2e; the page is
read through the browser's accessibility tree and from the screen, and played with real pointer
and keyboard events through the X server. A CSS pixel (x, y) of the page lies on the screen at
the document's origin (from the accessibility tree) plus (x, y) times the device pixel ratio.
"""

import json
import os
import signal
import subprocess
import sys
import tempfile
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from desktop import Closing, settled, wait_for  # noqa: E402
from player import Picture, Rect, atspi  # noqa: E402
from remote import DevToolsPipe, Marionette, free_port  # noqa: E402

PAGE = os.environ.get("PELMARO_PAGE", "pelmaro.html")
BROWSER = os.environ.get("PELMARO_BROWSER", "chromium")
BROWSERS = ("chromium", "firefox")

CAPTION = "pelmaro_ostrev&dunmel"
# The boxes of the window's caption bar: not tiles.
FRAME_BUTTONS = {"System menu", "Minimise", "Maximise", "Restore", "Close"}
# The window as it opens, in CSS pixels.
DESIGNED = Rect(273, 170, 138, 154)
TILE = (23, 22)

# What keeps a fresh Firefox profile to the page under test: no first-run or welcome pages, no
# update, telemetry, studies, safe-browsing or connectivity checks, nothing fetched ahead.
FIREFOX_PREFERENCES = {
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.page": 0,
    "browser.startup.homepage": "about:blank",
    "browser.startup.homepage_override.mstone": "ignore",
    "startup.homepage_welcome_url": "",
    "startup.homepage_welcome_url.additional": "",
    "startup.homepage_override_url": "",
    "browser.aboutwelcome.enabled": False,
    "trailhead.firstrun.didSeeAboutWelcome": True,
    "browser.newtabpage.enabled": False,
    "browser.newtabpage.activity-stream.feeds.topsites": False,
    "browser.newtabpage.activity-stream.feeds.section.topstories": False,
    "browser.topsites.contile.enabled": False,
    "browser.urlbar.suggest.quicksuggest.sponsored": False,
    "browser.urlbar.quicksuggest.enabled": False,
    "browser.urlbar.speculativeConnect.enabled": False,
    "browser.search.update": False,
    "browser.search.geoip.url": "",
    "browser.region.network.url": "",
    "browser.region.update.enabled": False,
    "app.update.enabled": False,
    "app.update.auto": False,
    "app.update.checkInstallTime": False,
    "app.normandy.enabled": False,
    "app.shield.optoutstudies.enabled": False,
    "messaging-system.rsexperimentloader.enabled": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "datareporting.healthreport.uploadEnabled": False,
    "toolkit.telemetry.enabled": False,
    "toolkit.telemetry.unified": False,
    "toolkit.telemetry.archive.enabled": False,
    "toolkit.telemetry.server": "data:,",
    "toolkit.telemetry.shutdownPingSender.enabled": False,
    "toolkit.telemetry.newProfilePing.enabled": False,
    "toolkit.telemetry.firstShutdownPing.enabled": False,
    "datareporting.policy.dataSubmissionPolicyBypassNotification": True,
    # Glean's pings (the deletion request sent when uploads are off among them): not sent.
    "telemetry.fog.test.localhost_port": -1,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "network.dns.disablePrefetch": True,
    "network.prefetch-next": False,
    "network.predictor.enabled": False,
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "browser.safebrowsing.downloads.enabled": False,
    "browser.safebrowsing.downloads.remote.enabled": False,
    "browser.safebrowsing.blockedURIs.enabled": False,
    "browser.safebrowsing.provider.mozilla.updateURL": "",
    "extensions.update.enabled": False,
    "extensions.getAddons.cache.enabled": False,
    "extensions.systemAddon.update.enabled": False,
    "extensions.blocklist.enabled": False,
    # Remote settings and telemetry pointed at nothing that can be fetched (the first is
    # changeable only with MOZ_REMOTE_SETTINGS_DEVTOOLS set).
    "services.settings.server": "data:,",
    "browser.discovery.enabled": False,
    "browser.ping-centre.telemetry": False,
    "media.gmp-manager.url": "",
    "media.gmp-gmpopenh264.enabled": False,
    "browser.sessionstore.resume_from_crash": False,
    "toolkit.startup.max_resumed_crashes": -1,
    "browser.tabs.warnOnClose": False,
    "security.OCSP.enabled": 0,
    "dom.push.enabled": False,
    "browser.contentblocking.report.lockwise.enabled": False,
    "identity.fxaccounts.enabled": False,
    "privacy.sanitize.sanitizeOnShutdown": False,
    # A turn of the wheel scrolls at once, as the page's own scrolling is judged by it.
    "general.smoothScroll": False,
}


def browser_name(kind=None):
    kind = kind or BROWSER
    if kind not in BROWSERS:
        raise ValueError(f"PELMARO_BROWSER is {kind!r}, not one of {BROWSERS}")
    return kind


def file_url(path):
    return "file://" + urllib.parse.quote(os.path.abspath(path))


def nearest(value):
    return int(value + 0.5)


class Browser(Closing):
    """One run of a browser showing `url` on `desktop`, with a profile of its own; the page is
    shown at device pixel ratio `scale`. `net_log` (Chromium) is a file the browser writes its
    own log of requests to; `proxy` (Firefox) is the (host, port) of a recorder every request
    of the browser's goes through. With `touch`, the browser is also spoken to through its own
    automation channel, which feeds a touch screen's events into its input handling as the
    system would (Xvfb has no touch device, and xdotool fakes none)."""

    devtools = None
    marionette = None

    def __init__(self, desktop, url, kind=None, scale=1, net_log=None, proxy=None, touch=False):
        self.kind = browser_name(kind)
        self.desktop = desktop
        self.scale = scale
        self.pyatspi = atspi(desktop)
        self.profile = tempfile.mkdtemp(prefix=f"pelmaro-{self.kind}-", dir=desktop.dir)
        width, height = desktop.size
        env = dict(desktop.env)
        if self.kind == "chromium":
            argv = ["chromium", "--no-first-run", "--no-default-browser-check",
                    "--disable-background-networking", "--disable-component-update",
                    "--disable-sync", "--disable-default-apps", "--password-store=basic",
                    "--disable-features=Translate,TranslateUI,MediaRouter,OptimizationHints",
                    # No bar about the flags below over the page.
                    "--test-type",
                    f"--user-data-dir={self.profile}", "--force-renderer-accessibility",
                    "--window-position=0,0", "--disable-smooth-scrolling", f"--window-size={width},{height}"]
            # No offer to translate the page.
            os.makedirs(os.path.join(self.profile, "Default"))
            with open(os.path.join(self.profile, "Default", "Preferences"), "w") as f:
                json.dump({"translate": {"enabled": False}}, f)
            if os.geteuid() == 0:
                argv.append("--no-sandbox")
            if scale != 1:
                argv.append(f"--force-device-scale-factor={scale}")
            if net_log:
                argv += [f"--log-net-log={net_log}", "--net-log-capture-mode=Default"]
            if touch:
                self.devtools = DevToolsPipe()
                argv = self.devtools.launch(argv)
        else:
            preferences = dict(FIREFOX_PREFERENCES)
            if scale != 1:
                preferences["layout.css.devPixelsPerPx"] = str(scale)
            if proxy:
                host, port = proxy
                preferences.update({
                    "network.proxy.type": 1, "network.proxy.http": host,
                    "network.proxy.http_port": port, "network.proxy.ssl": host,
                    "network.proxy.ssl_port": port, "network.proxy.share_proxy_settings": True,
                    "network.proxy.no_proxies_on": "",
                    "network.proxy.allow_hijacking_localhost": True})
            if touch:
                self.marionette_port = free_port()
                preferences["marionette.port"] = self.marionette_port
            with open(os.path.join(self.profile, "user.js"), "w") as f:
                for name, value in preferences.items():
                    f.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
            env.update(GNOME_ACCESSIBILITY="1", MOZ_CRASHREPORTER_DISABLE="1",
                       MOZ_REMOTE_SETTINGS_DEVTOOLS="1")
            argv = ["firefox-esr", "--no-remote", "--new-instance", "--profile", self.profile,
                    "--width", str(width), "--height", str(height)]
            if touch:
                argv.append("--marionette")
        self.log_path = os.path.join(self.profile, "stderr.log")
        with open(self.log_path, "w") as log:
            self.process = subprocess.Popen([*argv, url], env=env, stdin=subprocess.DEVNULL,
                                            stdout=log, stderr=subprocess.STDOUT,
                                            start_new_session=True,
                                            pass_fds=self.devtools.fds if self.devtools else ())
        if self.devtools:
            self.devtools.started()
        self._tiles = None
        self._backdrop = None
        self.app = wait_for(self._find_application, timeout=60, what=f"{self.kind} to start")
        if touch and self.kind == "chromium":
            self.page_session = wait_for(self.devtools.page_session, timeout=30,
                                         what="Chromium's tab on its DevTools pipe")
        elif touch:
            self.marionette = wait_for(lambda: Marionette.connect(self.marionette_port),
                                       timeout=60, what="Firefox's Marionette")
            self.marionette.new_session()

    # -- lifetime ---------------------------------------------------------------------------
    def close(self):
        """Ends the browser as a window manager's close would (SIGTERM: both write out their
        logs), and by force only if it does not end."""
        for channel in (self.marionette, self.devtools):
            if channel:
                channel.close()
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait()
        # Helpers of the browser's own (zygotes, content processes) share its process group.
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass

    def said(self):
        with open(self.log_path, errors="replace") as log:
            return log.read()[-3000:]

    # -- the accessibility tree -------------------------------------------------------------
    def _find_application(self):
        for app in self.pyatspi.Registry.getDesktop(0):
            try:
                # Debian starts each browser through a script: the browser is one of its
                # process group.
                if app is not None and os.getpgid(app.get_process_id()) == self.process.pid:
                    return app
            except (OSError, Exception):  # an application that went away while being asked
                continue
        return None

    def _walk(self, root, keep, into=lambda node: True):
        found = []

        def walk(node):
            if node is None:
                return
            try:
                if keep(node):
                    found.append(node)
                if into(node):
                    for child in node:
                        walk(child)
            except Exception:  # a node that went away while being read
                return
        walk(root)
        return found

    def document(self):
        """The page's document while it is shown, or None: the largest document shown (the
        browser's own parts may be documents too)."""
        role = self.pyatspi.ROLE_DOCUMENT_WEB
        showing = self.pyatspi.STATE_SHOWING
        found = self._walk(self.app, lambda node: node.getRole() == role
                           and node.getState().contains(showing),
                           into=lambda node: node.getRole() != role)
        sized = [(box.width * box.height, index) for index, box in
                 enumerate(self.extents(node) for node in found)]
        sized = [entry for entry in sized if entry[0] > 0]
        return found[max(sized)[1]] if sized else None

    def title(self):
        document = self.document()
        return document.name if document else None

    def find(self, name, roles=None, root=None):
        """Every accessible named `name` (of one of `roles`) in the document (or `root`)."""
        root = root or self.document()
        return self._walk(root, lambda node: node.name == name
                          and (roles is None or node.getRole() in roles))

    def window(self):
        """The game's window (a region named by its caption), or None."""
        found = self.find(CAPTION, root=self.document())
        found = [node for node in found if node.getRole() not in (
            self.pyatspi.ROLE_STATIC, self.pyatspi.ROLE_LABEL, self.pyatspi.ROLE_TEXT)]
        return found[0] if found else None

    def buttons(self, root):
        return self._walk(root, lambda node: node.getRole() == self.pyatspi.ROLE_PUSH_BUTTON)

    def button(self, name, root=None):
        found = [node for node in self.buttons(root or self.document()) if node.name == name]
        return found[0] if len(found) == 1 else None

    def fresh(self):
        """Forgets what was looked up in the page shown before (after a reload)."""
        self._tiles = None

    def tiles(self):
        """The sixteen tiles in index order, ordered by where they lie (row by row)."""
        if self._tiles is None:
            window = wait_for(self.window, what="the game's window")
            found = [node for node in self.buttons(window) if node.name not in FRAME_BUTTONS]
            if len(found) != 16:
                raise AssertionError(f"{len(found)} tiles in the window, not 16: "
                                     f"{[node.name for node in found]}")
            # Firefox tells a place of -1, -1, -1, -1 until it has laid the page out.
            places = {id(node): self.placed(node) for node in found}
            self._tiles = sorted(found, key=lambda node: (places[id(node)].y,
                                                          places[id(node)].x))
        return self._tiles

    def captions(self):
        return [tile.name for tile in self.tiles()]

    def extents(self, accessible):
        box = accessible.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        return Rect(box.x, box.y, box.width, box.height)

    def placed(self, accessible, what="a part of the page"):
        """Where `accessible` is on the screen, once the browser tells a place with a size."""
        return wait_for(lambda: (lambda box: box if box.width > 0 and box.height > 0 else None)(
            self.extents(accessible)), what=f"{what} to be placed")

    def origin(self):
        """Where the document's CSS pixel (0, 0) lies on the screen."""
        def placed():
            document = self.document()
            if document is None:
                return None
            box = self.extents(document)
            return (box.x, box.y) if box.width > 0 and box.height > 0 else None
        return wait_for(placed, what="the document's place on the screen")

    def screen(self, x, y):
        """The screen pixel of the page's CSS pixel (x, y)."""
        ox, oy = self.origin()
        return ox + nearest(x * self.scale), oy + nearest(y * self.scale)

    def css(self, rect):
        """`rect` on the screen in the page's CSS pixels."""
        ox, oy = self.origin()
        s = self.scale
        return Rect(round((rect.x - ox) / s, 2), round((rect.y - oy) / s, 2),
                    round(rect.width / s, 2), round(rect.height / s, 2))

    def contents_origin(self):
        """Where the scrolled contents' (0, 0) lies on the screen: the tiles keep their grid."""
        first = self.extents(self.tiles()[0])
        return first.x - nearest(TILE[0] * self.scale), first.y - nearest(TILE[1] * self.scale)

    def client(self):
        """The client area that scrolls the contents: what holds the tiles' holder."""
        return self.tiles()[0].parent.parent

    def dialog(self):
        """The open congratulation box (Chromium shows it as an alert, Firefox as a dialog)."""
        document = self.document()
        if document is None:
            return None
        roles = (self.pyatspi.ROLE_ALERT, self.pyatspi.ROLE_DIALOG)
        found = self._walk(document, lambda node: node.getRole() in roles
                           and node.getState().contains(self.pyatspi.STATE_SHOWING))
        return found[0] if found else None

    def texts(self, root):
        """The text shown inside `root`, as the accessible text of its parts."""
        said = []
        for node in self._walk(root, lambda node: True):
            try:
                text = node.queryText()
                said.append(text.getText(0, text.characterCount))
            except NotImplementedError:
                continue
        return " ".join(" ".join(said).replace("\ufffc", " ").split())

    def menu_entry(self, name):
        """A menu entry named `name` while it is on the screen, or None."""
        roles = (self.pyatspi.ROLE_MENU_ITEM, self.pyatspi.ROLE_MENU)
        document = self.document()
        if document is None:
            return None
        for node in self.find(name, roles, root=document):
            if node.getState().contains(self.pyatspi.STATE_SHOWING):
                box = self.extents(node)
                if box.width > 0 and box.height > 0:
                    return node
        return None

    def focused(self):
        """Whether any tile holds the keyboard focus."""
        return [index for index, tile in enumerate(self.tiles(), start=1)
                if tile.getState().contains(self.pyatspi.STATE_FOCUSED)]

    # -- the screen -------------------------------------------------------------------------
    def picture(self):
        return Picture.of_screen(self.desktop)

    def outer_on_screen(self, picture=None):
        """The game's window as the screen shows it, in screen pixels: from the middle of its
        accessible place, along the lines through it, out to where the desktop behind it (the
        page's own colour) begins, eight pixels of it in a row, or to the
        document's edge."""
        picture = picture or self.picture()
        window = self.window()
        if window is None or not window.getState().contains(self.pyatspi.STATE_SHOWING):
            raise AssertionError("the game's window is not shown in the page")
        place = self.extents(window)
        middle = place.centre
        page = self.extents(self.document())
        # Where the window covers most of the page (maximised), the colour seen last beside it.
        if self._backdrop is None or place.width * place.height < page.width * page.height / 2:
            self._backdrop = self.backdrop(picture)
        backdrop = self._backdrop

        def edge(dx, dy):
            x, y = middle
            run = 0
            while page.x <= x < page.right and page.y <= y < page.bottom:
                run = run + 1 if picture(x, y) == backdrop else 0
                if run == 8:
                    return x - 8 * dx, y - 8 * dy
                x, y = x + dx, y + dy
            return x - dx, y - dy
        left, _ = edge(-1, 0)
        right, _ = edge(1, 0)
        _, top = edge(0, -1)
        _, bottom = edge(0, 1)
        return Rect(left, top, right - left + 1, bottom - top + 1)

    def backdrop(self, picture):
        """The page's own colour behind the window: the commonest on a sparse grid over the
        document."""
        box = self.extents(self.document())
        seen = {}
        for y in range(box.y + 2, box.bottom - 2, 17):
            for x in range(box.x + 2, box.right - 2, 17):
                colour = picture(x, y)
                seen[colour] = seen.get(colour, 0) + 1
        return max(seen, key=seen.get)

    def settled_outer(self, expected_css):
        """The window's outer rectangle on the screen, in CSS pixels, once it is `expected_css`
        (or the last one seen)."""
        return settled(lambda: self.css(self.outer_on_screen()),
                       lambda rect: rect == expected_css, what="the window's place")

    # -- acting -----------------------------------------------------------------------------
    def xdotool(self, *args):
        self.desktop.x("xdotool", *[str(a) for a in args], check=True)
        if (args.count("mousedown") <= args.count("mouseup")
                and args.count("keydown") <= args.count("keyup")):
            self.desktop.input_taken()

    def click_at(self, x, y, button=1):
        self.xdotool("mousemove", x, y, "click", "--delay", 0, button)

    def click(self, accessible, button=1):
        self.click_at(*self.placed(accessible, accessible.name or "what is clicked").centre,
                      button=button)

    # A finger on a touch screen, at screen pixels, fed in through the browser's automation
    # channel: Chromium's DevTools Input.dispatchTouchEvent, Firefox's WebDriver actions of a
    # "touch" pointer. Each is answered once the browser has taken the event. The finger is
    # lifted where it last was.
    def viewport(self, x, y):
        """The screen pixel (x, y) in the viewport's CSS pixels."""
        ox, oy = self.origin()
        return (x - ox) / self.scale, (y - oy) / self.scale

    def touch_down(self, x, y):
        self._touch("down", x, y)

    def touch_move(self, x, y):
        self._touch("move", x, y)

    def touch_up(self):
        self._touch("up")

    def tap_at(self, x, y):
        self.touch_down(x, y)
        self.touch_up()

    def tap(self, accessible):
        self.tap_at(*self.placed(accessible, accessible.name or "what is tapped").centre)

    def _touch(self, what, x=0, y=0):
        vx, vy = self.viewport(x, y)
        if self.devtools:
            kind = {"down": "touchStart", "move": "touchMove", "up": "touchEnd"}[what]
            points = [] if what == "up" else [{"x": vx, "y": vy, "id": 0}]
            self.devtools.call("Input.dispatchTouchEvent", self.page_session, type=kind,
                               touchPoints=points)
        elif self.marionette:
            steps = {"down": [{"type": "pointerMove", "x": round(vx), "y": round(vy),
                               "origin": "viewport"}, {"type": "pointerDown", "button": 0}],
                     "move": [{"type": "pointerMove", "x": round(vx), "y": round(vy),
                               "origin": "viewport"}],
                     "up": [{"type": "pointerUp", "button": 0}]}[what]
            self.marionette.call("WebDriver:PerformActions", actions=[{
                "type": "pointer", "id": "finger", "parameters": {"pointerType": "touch"},
                "actions": steps}])
        else:
            raise RuntimeError("the browser was started without touch")

    def keys(self, *names):
        for name in names:
            self.xdotool("key", "--delay", 0, name)

    def rest_pointer(self):
        """Moves the pointer off the window (its tooltips and hover looks go)."""
        self.xdotool("mousemove", *self.screen(4, 4))

    def drag(self, start, end, steps=6):
        """Presses the left button at screen pixel `start`, moves to `end` in steps, releases."""
        (x0, y0), (x1, y1) = start, end
        moves = []
        for step in range(1, steps + 1):
            moves += ["mousemove", x0 + (x1 - x0) * step // steps,
                      y0 + (y1 - y0) * step // steps, "sleep", 0.02]
        self.xdotool("mousemove", x0, y0, "mousedown", 1, *moves, "mouseup", 1)

    def reload(self):
        """Loads the page afresh (the browser's F5) and waits for its start-up board."""
        self.activate()
        old = self.document_path()
        self.keys("F5")
        self.fresh()
        self.wait_new_document(old)

    def document_path(self):
        document = self.document()
        return document.path if document is not None else None

    def wait_new_document(self, old, what="the page to load again"):
        """Waits for a document other than the one at `old` (its path on the bus) to show its
        sixteen tiles."""
        wait_for(lambda: self.document_path() not in (old, None) and self._document_ready(),
                 timeout=30, what=what)

    def _document_ready(self):
        try:
            self.fresh()
            return len(self.tiles()) == 16
        except (AssertionError, TimeoutError, Exception):
            return False

    def go(self, url):
        """Opens `url` in the browser's tab, as a player types it into the address bar."""
        self.activate()
        old = self.document_path()
        self.keys("ctrl+l")
        bar = wait_for(self._address_bar, what="the address bar to take the keys")
        self.xdotool("type", "--delay", 2, url)
        text = bar.queryText()
        # Whatever the address bar would complete the address to is dropped.
        wait_for(lambda: text.getText(0, text.characterCount).startswith(url)
                 or text.getText(0, text.characterCount).startswith(url[len("file://"):]),
                 what="the address to be typed")
        self.keys("Delete", "Return")
        self.fresh()
        return old

    def _address_bar(self):
        """The browser's own text entry that holds the keyboard focus, or None."""
        roles = (self.pyatspi.ROLE_ENTRY, self.pyatspi.ROLE_TEXT, self.pyatspi.ROLE_COMBO_BOX)
        document = self.pyatspi.ROLE_DOCUMENT_WEB
        found = self._walk(self.app, lambda node: node.getRole() in roles
                           and node.getState().contains(self.pyatspi.STATE_FOCUSED),
                           into=lambda node: node.getRole() != document)
        return found[0] if found else None

    def activate(self):
        windows = [w for w in self.desktop.x("xdotool", "search", "--onlyvisible", "--class",
                                             "chromium" if self.kind == "chromium"
                                             else "firefox").split()]
        if windows:
            self.desktop.x("xdotool", "windowactivate", "--sync", windows[-1])


class NetLog:
    """What Chromium's own log of requests (--log-net-log) says was asked for: each URL request
    as (URL, initiator). A page's requests carry the page's origin as their initiator ("null"
    for a page from disk); the browser's own (its clock, its updates, the address bar's
    suggestions, a navigation typed there) carry none ("not an origin")."""

    BROWSERS_OWN = "not an origin"

    def __init__(self, path):
        with open(path) as f:
            text = f.read()
        try:
            log = json.loads(text)
        except json.JSONDecodeError:
            # A log cut short still holds whole events up to the last one.
            log = json.loads(text.rstrip().rstrip(",") + "]}")
        request = log["constants"]["logSourceType"]["URL_REQUEST"]
        start = log["constants"]["logEventTypes"]["URL_REQUEST_START_JOB"]
        self.requests = []
        for event in log.get("events", []):
            if event.get("source", {}).get("type") != request or event.get("type") != start:
                continue
            params = event.get("params", {})
            if params.get("url"):
                self.requests.append((params["url"], params.get("initiator")))

    def by_pages(self):
        return [url for url, initiator in self.requests if initiator != self.BROWSERS_OWN]

    def urls(self):
        return [url for url, _ in self.requests]
