#!/usr/bin/env bash
# Measures the Windows pelmaro under Wine against the Win32 floor (a bare Win32 window of the
# same size, bench/win32_floor.cpp) and prints the tables: a second start (wineserver already
# running) and a cold first start, to the mapped and to the painted window, and the memory of
# the process that runs the exe.
#   bench/windows.sh [ROUNDS]   (default 15)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh test

cmake --preset windows-bench >/dev/null
cmake --build --preset windows-bench >/dev/null
build="$PWD/build/windows-bench"
# The build's pristine prefix, made once as the Windows tests make theirs; every session of
# the benchmark runs in a copy of it.
WINEPREFIX="$build/wine-prefix" tests/windows/wine-run.sh cmd /c exit 0

echo "## Start-up under $(WINEDEBUG=-all wine --version) on Debian $(cut -d. -f1 /etc/debian_version)"
echo
PELMARO_WINE_PREFIX="$build/wine-prefix" /usr/bin/python3 -B bench/windows_startup.py \
    "${1:-15}" pelmaro="$build/pelmaro.exe" win32-floor="$build/bench/win32-floor.exe"
