"""Installing pelmaro as a player would: the installed desktop files validate, the Debian
package installs, starts from PATH and shows its window, and removing it leaves nothing."""

import glob
import os
import shutil
import subprocess
import tempfile
import unittest

from desktop import Desktop
from player import Game

BUILD = os.environ.get("PELMARO_BUILD_DIR", "")
APP_ID = "org.pelmaro.Pelmaro"


def run(*argv, **kwargs):
    return subprocess.run(list(argv), capture_output=True, text=True, timeout=600,
                          stdin=subprocess.DEVNULL, **kwargs)


@unittest.skipUnless(BUILD, "PELMARO_BUILD_DIR names the build to package")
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
            expected = {"usr/bin/pelmaro", f"usr/share/applications/{APP_ID}.desktop",
                        f"usr/share/metainfo/{APP_ID}.metainfo.xml", "usr/share/man/man6/pelmaro.6",
                        f"usr/share/icons/hicolor/scalable/apps/{APP_ID}.svg"}
            expected |= {f"usr/share/icons/hicolor/{s}x{s}/apps/{APP_ID}.png"
                         for s in (16, 32, 48, 64, 128, 256)}
            self.assertLessEqual(expected, set(installed))

            desktop_file = os.path.join(share, "applications", f"{APP_ID}.desktop")
            result = run("desktop-file-validate", desktop_file)
            print("desktop-file-validate:", (result.stdout + result.stderr) or "no errors")
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

            metainfo = os.path.join(share, "metainfo", f"{APP_ID}.metainfo.xml")
            result = run("appstreamcli", "validate", "--no-net", metainfo)
            print("appstreamcli:", result.stdout + result.stderr)
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    @unittest.skipUnless(os.geteuid() == 0, "installing a package needs root")
    def test_the_package_installs_runs_and_removes_cleanly(self):
        out = tempfile.mkdtemp(prefix="pelmaro-deb-")
        try:
            result = run("cpack", "-G", "DEB", "-B", out, cwd=BUILD)
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
            [deb] = glob.glob(os.path.join(out, "pelmaro_*.deb"))
            fields = run("dpkg-deb", "-f", deb, "Section", "Depends", "Maintainer").stdout
            print(fields)
            self.assertIn("Section: games", fields)
            self.assertIn("libqt6widgets6", fields)

            env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
            result = run("apt-get", "install", "-y", "--no-install-recommends", deb, env=env)
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
            files = [path for path in run("dpkg", "-L", "pelmaro").stdout.split()
                     if os.path.isfile(path)]
            try:
                self.assertEqual(shutil.which("pelmaro"), "/usr/bin/pelmaro")
                with Desktop() as desktop, Game(desktop, binary="pelmaro",
                                                accessible=False) as game:
                    wm_class = game.xprop("WM_CLASS")
                    self.assertIn('"pelmaro"', wm_class)
                    game.keys("alt+F4")
                    self.assertEqual(game.wait_exit(), 0)
                with open(f"/usr/share/applications/{APP_ID}.desktop") as entry:
                    self.assertIn("StartupWMClass=pelmaro\n", entry.read())
            finally:
                result = run("apt-get", "remove", "-y", "--purge", "pelmaro", env=env)
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
            self.assertTrue(files)
            self.assertEqual([path for path in files if os.path.exists(path)], [])
            self.assertNotIn("ii  pelmaro", run("dpkg", "-l", "pelmaro").stdout)
        finally:
            shutil.rmtree(out, ignore_errors=True)


if __name__ == "__main__":
    unittest.main()
