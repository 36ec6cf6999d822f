#!/usr/bin/env bash
# Measures the Windows pelmaro under Wine against two floors, a bare Win32 window of the same
# size (bench/win32_floor.cpp) and a plain Win32 window with the same controls
# (bench/win32_controls_floor.cpp), and, given its source folder, against the puzzle
# collection's fifteen cross-built with its own MinGW toolchain file. All are started in turn in
# one run, once with every process kept to one core and once unpinned; the tables: a second
# start (wineserver already running) and a cold first start, to the mapped and to the painted
# window, and the memory of the process that runs the exe; then where each second start went,
# from Wine's own traces (bench/windows_startup.py --marks).
#   bench/windows.sh [ROUNDS [PEER_SOURCE [BEFORE.exe]]]
# (default 15 rounds; no peer without its source; BEFORE.exe, another build of the Windows
# program, is started in the same run as pelmaro-before, for what a change bought)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh test

cmake --preset windows-bench >/dev/null
cmake --build --preset windows-bench >/dev/null
build="$PWD/build/windows-bench"
# The build's pristine prefix, made once as the Windows tests make theirs; every session of
# the benchmark runs in a copy of it.
WINEPREFIX="$build/wine-prefix" tests/windows/wine-run.sh cmd /c exit 0

programs=(pelmaro="$build/pelmaro.exe"
    win32-controls-floor="$build/bench/win32-controls-floor.exe"
    win32-floor="$build/bench/win32-floor.exe")
if [[ -n "${3:-}" ]]; then
    programs=("${programs[0]}" pelmaro-before="$(realpath "$3")" "${programs[@]:1}")
fi
if [[ -n "${2:-}" ]]; then
    # Built as its own sources say it is cross-built, in a folder of the build's.
    peer="$build/peer"
    cmake -S "$2" -B "$peer" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$(realpath "$2")/cmake/toolchain-mingw.cmake" >/dev/null
    cmake --build "$peer" --target fifteen >/dev/null
    programs+=(fifteen="$peer/fifteen.exe")
fi

echo "## Start-up under $(WINEDEBUG=-all wine --version) on Debian $(cut -d. -f1 /etc/debian_version)"
echo
# The last core this run may use (all of the machine's, unless the run is itself kept to
# some), which the system's own work uses least.
core=$(/usr/bin/python3 -c 'import os; print(max(os.sched_getaffinity(0)))')
for pin in "taskset -c $core" ""; do
    PELMARO_WINE_PREFIX="$build/wine-prefix" $pin /usr/bin/python3 -B bench/windows_startup.py \
        --marks "${1:-15}" "${programs[@]}"
done
