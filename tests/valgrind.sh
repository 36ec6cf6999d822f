#!/usr/bin/env bash
# Plays one whole game of a built pelmaro under valgrind's memcheck: start, legal and illegal
# clicks, the win and its message box, "Nova igra" by mouse and keys, "Izlez". Passes when
# memcheck reports no errors and no definitely lost block allocated through our code.
#   tests/valgrind.sh BINARY LOG_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
binary=$(realpath "${1:?pelmaro binary}")
logs=$(realpath -m "${2:?log directory}")
rm -rf "$logs" && mkdir -p "$logs"

export PELMARO_BINARY=$binary
export PELMARO_SLOWNESS=20
# The game test's screenshots go beside the logs, not into the shared temporary folder.
export PELMARO_ARTIFACTS=$logs/e2e-artifacts
export PELMARO_LAUNCHER="valgrind --tool=memcheck --leak-check=full \
--errors-for-leak-kinds=definite --num-callers=40 --suppressions=$here/valgrind.supp \
--log-file=$logs/memcheck.%p.log"
(cd "$here/e2e" && /usr/bin/python3 -B -W ignore -m unittest -v \
    test_game.Winning test_game.Menu.test_new_game_by_mouse_and_by_mnemonics \
    test_game.Menu.test_exit_by_mouse)

exec /usr/bin/python3 -B "$here/valgrind_summary.py" "$binary" "$logs"/memcheck.*.log
