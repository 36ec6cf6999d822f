#!/usr/bin/env bash
# Builds the game alone (release, without the tests or what they need) and starts it on the
# current display.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh build
cmake --preset play >/dev/null
cmake --build --preset play
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "pelmaro is built (build/play/pelmaro), but there is no display to show it on." >&2
    echo "Run this command from a graphical session." >&2
    exit 1
fi
exec build/play/pelmaro
