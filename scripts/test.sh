#!/usr/bin/env bash
# Builds pelmaro twice, with warnings as errors: once optimised and once with AddressSanitizer
# and UndefinedBehaviorSanitizer, and runs every test on each: the rules, the window
# in-process, and the real program on a private X desktop. The optimised build also checks
# formatting and clang-tidy.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh test

for preset in ci-sanitize ci; do
    echo "== $preset"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    ctest --preset "$preset"
done
