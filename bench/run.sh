#!/usr/bin/env bash
# Measures pelmaro's start-up, memory and idleness against its peer (sgt-puzzles' fifteen)
# and the floor (a raw Xlib window), interleaved on one private X desktop.
#   bench/run.sh [ROUNDS] [IDLE_ROUNDS]     (defaults: 15 counted rounds, 3 of them idle)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh bench

cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
mkdir -p build/bench
gcc -O2 -o build/bench/floor bench/floor.c -lX11

/usr/bin/python3 bench/startup.py "${1:-15}" "${2:-3}" \
    pelmaro="$PWD/build/release/pelmaro" \
    sgt-fifteen=/usr/games/sgt-fifteen \
    floor="$PWD/build/bench/floor"
