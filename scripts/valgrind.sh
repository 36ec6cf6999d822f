#!/usr/bin/env bash
# Builds pelmaro (release) and plays one whole game of it under valgrind's memcheck; see
# tests/valgrind.sh. The logs stay in build/release/valgrind/.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh test
cmake --preset release >/dev/null
cmake --build --preset release
exec tests/valgrind.sh build/release/pelmaro build/release/valgrind
