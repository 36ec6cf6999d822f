"""The downloaded page asks for nothing over the network while it loads and plays, from disk
and from a local static server: as the browser's own record of its requests shows (Chromium's
net log; for Firefox, a recorder set as its proxy, through which every request of its goes)."""

import os
import shutil
import tempfile
import unittest

from browser import PAGE, Browser, NetLog, browser_name, file_url
from desktop import Desktop, wait_for
from game_page import Player
from local_http import RequestRecorder, StaticServer
from player import STARTUP, predict


class NoRequests(unittest.TestCase):
    def test_nothing_but_the_page_is_requested(self):
        kind = browser_name()
        with Desktop() as desktop, StaticServer(self.folder(desktop)) as server, \
                RequestRecorder(allowed=server) as recorder:
            net_log = os.path.join(desktop.dir, "net-log.json")
            page = file_url(os.path.join(server.folder, "pelmaro.html"))
            browser = Browser(desktop, page, net_log=net_log if kind == "chromium" else None,
                              proxy=recorder.address if kind == "firefox" else None)
            try:
                wait_for(browser._document_ready, timeout=60, what="the page's sixteen tiles")
                self.play(browser)
                browser.wait_new_document(browser.go(server.url("pelmaro.html")),
                                          what="the page from the server")
                self.play(browser)
            finally:
                browser.close()
            if kind == "chromium":
                log = NetLog(net_log)
                # The log holds the navigation to the server's page: it records requests.
                self.assertIn(server.url("pelmaro.html"), log.urls())
                asked = log.by_pages()
            else:
                # Firefox kept to itself by its profile: whatever reaches the recorder but the
                # page is a request.
                asked = list(recorder.requests)
        self.maxDiff = None
        self.assertEqual([url for url in asked if url != server.url("pelmaro.html")], [])
        # The server saw the page, once, and nothing else: not even a favicon.ico.
        self.assertEqual(server.served, ["/pelmaro.html"] if kind == "chromium" else [])

    def folder(self, desktop):
        folder = tempfile.mkdtemp(prefix="served-", dir=desktop.dir)
        shutil.copyfile(PAGE, os.path.join(folder, "pelmaro.html"))
        return folder

    def play(self, browser):
        """A slide, a new game by the keys, a new game by the mouse."""
        player = Player(browser)
        self.assertEqual(browser.captions(), STARTUP)
        player.maximise()
        self.assertEqual(player.play(15), predict(STARTUP, 15))
        before = browser.captions()
        player.choose_by_keys("n", "Nova igra")
        wait_for(lambda: browser.captions() != before, what="a new deal")
        before = browser.captions()
        player.choose_by_mouse("Nova igra")
        wait_for(lambda: browser.captions() != before, what="a new deal")


if __name__ == "__main__":
    unittest.main()
