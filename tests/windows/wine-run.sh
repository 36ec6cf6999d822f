#!/bin/sh
# Runs a Windows console program under Wine, as CMake's cross-compiling emulator:
#   wine-run.sh PROGRAM.exe ARGS...
# The prefix belongs to the build folder (the nearest folder above the program holding
# CMakeCache.txt), at wine-prefix/, and is made once: making one takes seconds and some 700 MB,
# so every test of a build shares it. The program's exit status is passed through.
set -eu

if [ $# -lt 1 ]; then
    echo "usage: $0 PROGRAM.exe [ARGS...]" >&2
    exit 2
fi

program=$1
shift

build_folder() {
    dir=$(cd "$(dirname "$1")" && pwd)
    while [ "$dir" != / ]; do
        if [ -f "$dir/CMakeCache.txt" ]; then
            echo "$dir"
            return 0
        fi
        dir=$(dirname "$dir")
    done
    return 1
}

if [ -z "${WINEPREFIX:-}" ]; then
    if ! build=$(build_folder "$program"); then
        echo "$0: no CMakeCache.txt above $program; set WINEPREFIX" >&2
        exit 2
    fi
    WINEPREFIX=$build/wine-prefix
fi
export WINEPREFIX
export WINEDEBUG=-all
# No Mono, no Gecko: without this Wine asks for them on the first start.
export WINEDLLOVERRIDES="mscoree,mshtml="
# Console programs need no display; a stray DISPLAY would only slow the start.
unset DISPLAY WAYLAND_DISPLAY || true

# Made under a lock, since ctest starts several tests at once on a new build folder. The
# marker is written last, so a prefix left half-made by a killed run is made again.
mkdir -p "$(dirname "$WINEPREFIX")"
(
    flock 9
    if [ ! -f "$WINEPREFIX/.pelmaro-ready" ]; then
        rm -rf "$WINEPREFIX"
        wine wineboot --init >/dev/null 2>&1
        # Windows' own frames drawn by Wine: the X window is then the Win32 window rectangle.
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
        wineserver -w
        # Wine 8 does not find its own fonts in a new prefix: captions would draw as boxes,
        # and the caption's buttons (Marlett) as letters. Copied once the prefix's own setup
        # has ended, which was once seen to leave the folder empty after an earlier copy.
        fonts=$WINEPREFIX/drive_c/windows/Fonts
        mkdir -p "$fonts"
        cp /usr/share/wine/fonts/*.ttf "$fonts/"
        if [ ! -f "$fonts/marlett.ttf" ]; then
            echo "$0: the fonts did not stay in $fonts" >&2
            exit 1
        fi
        touch "$WINEPREFIX/.pelmaro-ready"
    fi
) 9>"$WINEPREFIX.lock"

# Wine's server ends a few seconds after the last program of the prefix has; a program started
# at that moment meets it on its way out ("wine client error:0: recvmsg: Connection reset by
# peer") and never runs: it is started once more, as a new server then starts for it.
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
status=0
wine "$program" "$@" 2>"$errors" || status=$?
if [ "$status" -ne 0 ] && grep -q '^wine client error:.*Connection reset by peer' "$errors"; then
    cat "$errors" >&2
    echo "$0: Wine's server was ending as the program started; started once more" >&2
    status=0
    wine "$program" "$@" 2>"$errors" || status=$?
fi
cat "$errors" >&2
exit "$status"
