#!/usr/bin/env bash
# Measures pelmaro's start-up, memory and idleness against its peer (sgt-puzzles' fifteen),
# the floor (a raw Xlib window) and the same floor drawn through Qt, interleaved on one
# private X desktop.
#   bench/run.sh [ROUNDS] [IDLE_ROUNDS]     (defaults: 15 counted rounds, 3 of them idle)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh bench

cmake --preset bench >/dev/null
cmake --build --preset bench >/dev/null

build="$PWD/build/bench"
/usr/bin/python3 -B bench/startup.py "${1:-15}" "${2:-3}" \
    pelmaro="$build/pelmaro" \
    sgt-fifteen=/usr/games/sgt-fifteen \
    floor="$build/bench/floor" \
    qt-floor="$build/bench/qt-floor"
