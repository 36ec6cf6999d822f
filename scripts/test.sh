#!/usr/bin/env bash
# Builds pelmaro five times, with warnings as errors, and runs every test of each build, several
# at a time (CTest's presets say how many):
# - with AddressSanitizer and UndefinedBehaviorSanitizer: the rules, the window in-process, and
#   the real program played on private desktops;
# - optimised, as players get it: the rules, the window in-process, formatting and clang-tidy,
#   the fuzzer, and a whole game under valgrind;
# - without the X11 adapter, as where Qt has no X11: the rules and the window in-process;
# - for Windows, with MinGW-w64: the rules under Wine, the program played from outside under
#   Wine, its installer installed and removed, and the program file's imports and resources;
# - the browser page, with Emscripten: the rules and the window on the null layer under node,
#   the page played from outside in Chromium and Firefox ESR, and the file checked.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh test

presets=(ci-sanitize ci no-x11 windows web)
for preset in "${presets[@]}"; do
    echo "== build $preset"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
done
for preset in "${presets[@]}"; do
    echo "== test $preset"
    ctest --preset "$preset"
done
