#!/usr/bin/env bash
# Builds pelmaro three times, with warnings as errors: once optimised and once with
# AddressSanitizer and UndefinedBehaviorSanitizer, running every test on each (the rules, the
# window in-process, and the real program on private desktops; the optimised build also checks
# formatting and clang-tidy, the package and a game under valgrind), and once without the X11
# adapter, as where Qt has no X11, running the rules' and the window's tests.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh test

for preset in ci-sanitize ci no-x11; do
    echo "== $preset"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    ctest --preset "$preset"
done
