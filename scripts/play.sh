#!/usr/bin/env bash
# Builds pelmaro (release) and starts it on the current display.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh build
cmake --preset release >/dev/null
cmake --build --preset release
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "pelmaro is built (build/release/pelmaro), but there is no display to show it on." >&2
    echo "Run this command from a graphical session." >&2
    exit 1
fi
exec build/release/pelmaro
