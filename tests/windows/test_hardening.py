"""The stack protector's guard in the hardened Windows build, from outside: each start's its own,
seeded from the system's generator without loading Windows' cryptographic providers."""

import os
import subprocess
import tempfile
import unittest

from winplay import Session

PROBE = os.environ.get("PELMARO_STACK_PROBE", "stack_guard_probe.exe")
# libssp's guard where no generator answered: zero, newline and 255 in its first and last bytes.
TERMINATOR_MASK, TERMINATOR = 0xFFFF0000000000FF, 0xFF0A000000000000


class StackGuardTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.session = Session().__enter__()
        cls.addClassCleanup(cls.session.close)

    def run_probe(self, *args, debug="-all"):
        """The probe's exit status, standard output and Wine's trace (standard error), run
        without the display, as the console program it is."""
        env = dict(self.session.env, WINEDEBUG=debug)
        env.pop("DISPLAY")
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            status = subprocess.run(["wine", PROBE, *args], env=env, stdout=out, stderr=err,
                                    timeout=60).returncode
            out.seek(0)
            err.seek(0)
            return status, out.read().decode(), err.read().decode(errors="replace")

    def guard(self):
        status, out, _ = self.run_probe()
        self.assertEqual(status, 0, out)
        return int(out.split()[0], 16)

    def test_each_start_has_a_random_guard_of_its_own(self):
        guards = [self.guard() for _ in range(3)]
        self.assertEqual(len(set(guards)), 3, [hex(g) for g in guards])
        for guard in guards:
            self.assertNotEqual(guard, 0)
            self.assertNotEqual(guard & TERMINATOR_MASK, TERMINATOR, "libssp's fallback guard")

    def test_the_guard_is_seeded_without_the_cryptographic_providers(self):
        status, out, trace = self.run_probe(debug="+loaddll")
        self.assertEqual(status, 0, out)
        # The trace names what the probe loaded: else it would say nothing of what it did not.
        self.assertIn("stack_guard_probe.exe", trace.lower())
        self.assertIn("advapi32.dll", trace.lower())
        for provider in ("rsaenh.dll", "bcrypt.dll", "crypt32.dll"):
            self.assertNotIn(provider, trace.lower())


if __name__ == "__main__":
    unittest.main()
