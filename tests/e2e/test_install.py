"""Installing pelmaro as `cmake --install` does: the installed desktop files validate, and the
launcher names the program where the prefix put it. The build honours the flags a distribution
brings and adds only the hardening they leave out. (The Debian package is built and checked by
scripts/package.sh and scripts/check-package.sh.)"""

import glob
import json
import os
import re
import shlex
import shutil
import subprocess
import tempfile
import unittest

BUILD = os.environ.get("PELMARO_BUILD_DIR", "")
SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
APP_ID = "org.pelmaro.Pelmaro"
PROGRAM = "usr/games/pelmaro"


def run(*argv, **kwargs):
    return subprocess.run(list(argv), capture_output=True, text=True, timeout=900,
                          stdin=subprocess.DEVNULL, **kwargs)


@unittest.skipUnless(BUILD, "PELMARO_BUILD_DIR names the build to install")
class InstalledFiles(unittest.TestCase):
    def test_installed_files_validate(self):
        with tempfile.TemporaryDirectory() as prefix:
            result = run("cmake", "--install", BUILD, "--prefix", os.path.join(prefix, "usr"))
            self.assertEqual(result.returncode, 0, result.stderr)
            share = os.path.join(prefix, "usr", "share")
            installed = sorted(os.path.relpath(path, prefix)
                               for path in glob.glob(prefix + "/**", recursive=True)
                               if os.path.isfile(path))
            print("\n".join(installed))
            expected = {PROGRAM, f"usr/share/applications/{APP_ID}.desktop",
                        f"usr/share/metainfo/{APP_ID}.metainfo.xml",
                        "usr/share/man/man6/pelmaro.6",
                        f"usr/share/icons/hicolor/scalable/apps/{APP_ID}.svg"}
            expected |= {f"usr/share/icons/hicolor/{s}x{s}/apps/{APP_ID}.png"
                         for s in (16, 32, 48, 64, 128, 256)}
            self.assertLessEqual(expected, set(installed))

            desktop_file = os.path.join(share, "applications", f"{APP_ID}.desktop")
            with open(desktop_file) as entry:
                # The launcher follows the program to wherever the prefix put it.
                self.assertIn(f"Exec={prefix}/{PROGRAM}\n", entry.read())
            for tool in ("desktop-file-validate", "appstreamcli", "man"):
                if not shutil.which(tool):
                    self.skipTest(f"{tool} is not installed: the installed files are not validated")
            result = run("desktop-file-validate", desktop_file)
            print("desktop-file-validate:", (result.stdout + result.stderr) or "no errors")
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

            metainfo = os.path.join(share, "metainfo", f"{APP_ID}.metainfo.xml")
            result = run("appstreamcli", "validate", "--no-net", metainfo)
            print("appstreamcli:", result.stdout + result.stderr)
            # AppStream 1.0 warns of the one fact the project does not have, a homepage;
            # earlier validators do not ask for it. Nothing else may be an error or warning.
            complaints = re.findall(r"^[EW]: \S+ (\S+)", result.stdout, re.MULTILINE)
            self.assertLessEqual(set(complaints), {"url-homepage-missing"}, result.stdout)
            if not complaints:
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

            result = run("man", "--warnings", "-l", os.path.join(share, "man", "man6",
                                                              "pelmaro.6"))
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(result.stderr, "")
            page = re.sub(".\b", "", result.stdout)
            self.assertIn("sliding-tile puzzle", page)
            self.assertIn("SCREEN READER", page)


class DistributionFlags(unittest.TestCase):
    """The `ci` preset configured with the flags a packager or a distribution brings, and the
    program's entry compiled as that build compiles it, up to its preprocessor."""

    FLAGS = ("CPPFLAGS", "CFLAGS", "CXXFLAGS", "LDFLAGS")

    def preprocessed(self, flags):
        """The fortify level the program is compiled with, and what the compiler said."""
        env = {k: v for k, v in os.environ.items() if k not in self.FLAGS}
        env.update(flags)
        with tempfile.TemporaryDirectory() as build:
            result = run("cmake", "--preset", "ci", "-B", build, cwd=SOURCE, env=env)
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
            with open(os.path.join(build, "compile_commands.json")) as commands:
                [entry] = [command for command in json.load(commands)
                           if command["file"] == os.path.join(SOURCE, "pelmaro.cpp")]
            argv = shlex.split(entry["command"])
            output = argv.index("-o")
            del argv[output:output + 2]
            argv.remove("-c")
            argv[argv.index(entry["file"]):] = ["-dM", "-E", entry["file"]]
            result = run(*argv, cwd=entry["directory"])
        self.assertEqual(result.returncode, 0, result.stderr)
        levels = re.findall(r"^#define _FORTIFY_SOURCE (\S+)$", result.stdout, re.MULTILINE)
        return levels, result.stderr, argv

    def test_given_flags_are_honoured_and_never_contradicted(self):
        debian = {flag: run("dpkg-buildflags", "--get", flag,
                            env=dict(os.environ, DEB_BUILD_MAINT_OPTIONS="hardening=+all"))
                  .stdout.strip() for flag in self.FLAGS}
        [debian_level] = re.findall(r"-D_FORTIFY_SOURCE=(\d)", " ".join(debian.values())) or ["3"]
        # (flags given, the fortify level compiled in)
        cases = [
            ({}, "3"),  # none given: the project's own, level 3
            ({"CXXFLAGS": "-D_FORTIFY_SOURCE=3"}, "3"),  # as Ubuntu's compiler defines it
            ({"CPPFLAGS": "-D_FORTIFY_SOURCE=2"}, "2"),  # a packager's level is kept
            (debian, debian_level),  # dpkg-buildflags, hardening=+all
        ]
        for flags, level in cases:
            with self.subTest(flags=flags):
                levels, said, argv = self.preprocessed(flags)
                self.assertEqual(levels, [level])
                self.assertEqual(said, "", "no macro redefined, no warning")
                for option in ("-fstack-protector-strong", "-fstack-clash-protection",
                               "-D_GLIBCXX_ASSERTIONS"):
                    self.assertEqual(argv.count(option), 1, option)


if __name__ == "__main__":
    unittest.main()
