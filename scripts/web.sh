#!/usr/bin/env bash
# Builds the game as one self-contained web page, build/web/pelmaro.html, installing what the
# build needs that is missing. The page plays opened from a disk or put on any web server.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh web
cmake --preset web >/dev/null
cmake --build --preset web --target page
echo "The page: build/web/pelmaro.html"
