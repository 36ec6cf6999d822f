"""The page a player downloads, read as a file: everything it uses is inside it."""

import html.parser
import re
import unittest

from browser import PAGE

# Attributes that name something a browser fetches or opens.
ADDRESSES = {"src", "href", "srcset", "action", "formaction", "poster", "data", "background",
             "manifest", "xlink:href", "ping", "longdesc", "cite", "imagesrcset"}
# CSS that fetches: url(...) and @import.
CSS_URL = re.compile(r"""url\(\s*(['"]?)(.*?)\1\s*\)""", re.S)


def inside(address):
    """Whether `address` stays inside the file: a data: address or a fragment of the page."""
    address = address.strip()
    return address.startswith("#") or address.lower().startswith("data:")


class Reader(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.outside = []
        self.styles = []
        self.scripts = []
        self._in = None

    def handle_starttag(self, tag, attrs):
        for name, value in attrs:
            if name in ADDRESSES and value is not None:
                addresses = [part.split()[0] for part in value.split(",") if part.strip()] \
                    if name.endswith("srcset") else [value]
                self.outside += [f"<{tag} {name}={a[:80]}>" for a in addresses if not inside(a)]
            if name == "style" and value:
                self.styles.append(value)
            if name.startswith("on") and value:
                self.scripts.append(value)
        if tag == "base":
            self.outside.append("<base>")
        if tag == "meta" and dict(attrs).get("http-equiv", "").lower() == "refresh":
            self.outside.append("<meta http-equiv=refresh>")
        if tag in ("style", "script"):
            self._in = tag

    def handle_endtag(self, tag):
        if tag == self._in:
            self._in = None

    def handle_data(self, data):
        if self._in == "style":
            self.styles.append(data)
        elif self._in == "script":
            self.scripts.append(data)


class SelfContained(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(PAGE, encoding="utf-8") as f:
            cls.text = f.read()
        cls.reader = Reader()
        cls.reader.feed(cls.text)
        cls.reader.close()

    def test_no_address_but_data_and_fragments(self):
        self.assertEqual(self.reader.outside, [])
        for style in self.reader.styles:
            self.assertEqual([url[:80] for _, url in CSS_URL.findall(style) if not inside(url)],
                             [], "a style fetches from elsewhere")
            self.assertNotIn("@import", style)

    def test_the_code_is_inside_and_uses_no_eval(self):
        self.assertTrue(self.reader.scripts, "the page holds its code")
        code = "\n".join(self.reader.scripts)
        for use in (r"\beval\s*\(", r"\bnew\s+Function\s*\(", r"\bFunction\s*\(\s*['\"]",
                    r"setTimeout\s*\(\s*['\"]", r"setInterval\s*\(\s*['\"]"):
            self.assertIsNone(re.search(use, code), f"the code runs text as code ({use})")

    def test_no_storage_and_no_cookies(self):
        code = "\n".join(self.reader.scripts)
        for use in ("localStorage", "sessionStorage", "indexedDB", "document.cookie",
                    "caches.open", "serviceWorker"):
            self.assertNotIn(use, code)


if __name__ == "__main__":
    unittest.main()
