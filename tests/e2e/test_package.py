"""Installing pelmaro as a player would, and the package as a Debian maintainer first looks at
it: the installed desktop files validate; the package, built twice from the same sources in
two folders at two times, is the same to the byte, passes lintian, is hardened and carries no
RUNPATH; it installs, starts from its launcher, and removing it leaves nothing. The build
honours the flags a distribution brings and adds only the hardening they leave out."""

import glob
import json
import os
import platform
import re
import shlex
import shutil
import subprocess
import tempfile
import time
import unittest

from desktop import Desktop
from player import Game

BUILD = os.environ.get("PELMARO_BUILD_DIR", "")
SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
APP_ID = "org.pelmaro.Pelmaro"
PROGRAM = "usr/games/pelmaro"


def run(*argv, **kwargs):
    return subprocess.run(list(argv), capture_output=True, text=True, timeout=900,
                          stdin=subprocess.DEVNULL, **kwargs)


def copy_sources(destination):
    """The project as it stands in this checkout, uncommitted changes included, with its
    history (the package takes its timestamps from the last commit)."""
    listed = run("git", "ls-files", "-z", "--cached", "--others", "--exclude-standard",
                 cwd=SOURCE).stdout
    os.makedirs(destination)
    for name in filter(None, listed.split("\0")):
        if os.path.isfile(os.path.join(SOURCE, name)):
            os.makedirs(os.path.join(destination, os.path.dirname(name)), exist_ok=True)
            shutil.copy2(os.path.join(SOURCE, name), os.path.join(destination, name))
    shutil.copytree(os.path.join(SOURCE, ".git"), os.path.join(destination, ".git"))


def build_package(folder):
    result = run(os.path.join(folder, "scripts", "package.sh"), cwd=folder)
    if result.returncode != 0:
        raise AssertionError(f"scripts/package.sh failed in {folder}:\n"
                             f"{result.stdout[-3000:]}{result.stderr[-3000:]}")
    [deb] = glob.glob(os.path.join(folder, "build", "package", "deb", "pelmaro_*.deb"))
    return deb


@unittest.skipUnless(BUILD, "PELMARO_BUILD_DIR names the build to install")
class Install(unittest.TestCase):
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
                        "usr/share/man/man6/pelmaro.6.gz", "usr/share/doc/pelmaro/changelog.gz",
                        f"usr/share/icons/hicolor/scalable/apps/{APP_ID}.svg"}
            expected |= {f"usr/share/icons/hicolor/{s}x{s}/apps/{APP_ID}.png"
                         for s in (16, 32, 48, 64, 128, 256)}
            self.assertLessEqual(expected, set(installed))

            desktop_file = os.path.join(share, "applications", f"{APP_ID}.desktop")
            with open(desktop_file) as entry:
                # The launcher follows the program to wherever the prefix put it.
                self.assertIn(f"Exec={prefix}/{PROGRAM}\n", entry.read())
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
                                                              "pelmaro.6.gz"))
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(result.stderr, "")
            page = re.sub(".\b", "", result.stdout)
            self.assertIn("sliding-tile puzzle", page)
            self.assertIn("SCREEN READER", page)


class DebianPackage(unittest.TestCase):
    """One package built by scripts/package.sh in a folder of its own, and a second built the
    same way later in another folder, at another depth."""

    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="pelmaro-deb-")
        first = os.path.join(cls.dir, "one", "pelmaro")
        second = os.path.join(cls.dir, "a-second-build", "somewhere", "else", "pelmaro-src")
        copy_sources(first)
        cls.deb = build_package(first)
        time.sleep(1.5)  # so that anything stamped with the build's time would differ
        copy_sources(second)
        cls.second_deb = build_package(second)
        cls.unpacked = os.path.join(cls.dir, "unpacked")
        run("dpkg-deb", "-x", cls.deb, cls.unpacked)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir, ignore_errors=True)

    def test_two_builds_in_two_folders_are_the_same_to_the_byte(self):
        with open(self.deb, "rb") as one, open(self.second_deb, "rb") as two:
            self.assertTrue(one.read() == two.read(),
                            f"{self.deb} and {self.second_deb} differ")

    def test_lintian_finds_nothing_even_pedantic(self):
        result = run("lintian", "-I", "--pedantic", self.deb)
        print("lintian:", result.stdout or "nothing to report", result.stderr)
        tags = [line for line in result.stdout.splitlines() if re.match(r"^[EWIPXO]: ", line)]
        self.assertEqual(tags, [])
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_the_program_has_no_runpath_and_is_hardened(self):
        program = os.path.join(self.unpacked, PROGRAM)
        dynamic = run("readelf", "--dynamic", program).stdout
        self.assertNotIn("RPATH", dynamic)
        self.assertNotIn("RUNPATH", dynamic)
        self.assertIn("BIND_NOW", dynamic)
        sections = run("readelf", "--section-headers", "--wide", program).stdout
        self.assertNotIn(".comment", sections)
        self.assertNotIn(".symtab", sections, "not stripped")
        # Debian 12's own start files (glibc's crt*.o) carry no IBT/SHSTK note, so no program
        # linked on it can show control-flow protection; branch protection (BTI, PAC) is
        # AArch64's, and the hardening-check of Debian 13 asks for it on every machine. Every
        # other check must pass.
        skipped = ["--nocfprotection"]
        if (platform.machine() != "aarch64"
                and "--nobranchprotection" in run("hardening-check", "--help").stdout):
            skipped.append("--nobranchprotection")
        result = run("hardening-check", *skipped, program)
        print(result.stdout)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    @unittest.skipUnless(os.geteuid() == 0, "installing a package needs root")
    def test_installs_starts_from_its_launcher_and_removes_cleanly(self):
        fields = run("dpkg-deb", "-f", self.deb, "Section", "Depends", "Maintainer").stdout
        print(fields)
        self.assertIn("Section: games", fields)
        self.assertIn("libqt6widgets6", fields)

        env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
        result = run("apt-get", "install", "-y", "--no-install-recommends", self.deb, env=env)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        files = [path for path in run("dpkg", "-L", "pelmaro").stdout.split()
                 if os.path.isfile(path)]
        try:
            self.assertIn(f"/{PROGRAM}", files)
            with open(f"/usr/share/applications/{APP_ID}.desktop") as entry:
                launcher = entry.read()
            self.assertIn("StartupWMClass=pelmaro\n", launcher)
            [command] = re.findall(r"^Exec=(.*)$", launcher, re.MULTILINE)
            self.assertEqual(shlex.split(command), [f"/{PROGRAM}"])
            with Desktop() as desktop, Game(desktop, binary=shlex.split(command)[0],
                                            accessible=False) as game:
                wm_class = game.xprop("WM_CLASS")
                self.assertIn('"pelmaro"', wm_class)
                game.keys("alt+F4")
                self.assertEqual(game.wait_exit(), 0)
        finally:
            result = run("apt-get", "remove", "-y", "--purge", "pelmaro", env=env)
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertTrue(files)
        self.assertEqual([path for path in files if os.path.exists(path)], [])
        self.assertNotIn("ii  pelmaro", run("dpkg", "-l", "pelmaro").stdout)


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
