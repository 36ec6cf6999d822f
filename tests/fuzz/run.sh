#!/usr/bin/env bash
# Builds the fuzzers with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) and
# runs each for a bounded time from its committed corpus:
#   puzzle   the rules (corpus/)
#   desktop  the XSETTINGS reader and the font description parser (desktop_corpus/: the
#            _XSETTINGS_SETTINGS property as GNOME's gsd-xsettings 43 publishes it, and as
#            xsettingsd does with Plasma's settings and with a setting of each type, also
#            re-encoded most significant byte first; font descriptions as desktops write them;
#            and sizes at and past the interface sizes' bounds, not a number and infinities,
#            as descriptions and as published settings: bound-*; with desktop.dict, the words
#            mutation alone is slow to spell)
#   tests/fuzz/run.sh BUILD_DIR [SECONDS] [FUZZER...]   (every fuzzer unless named)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:?build directory}/fuzz
seconds=${2:-60}
fuzzers=("${@:3}")
[[ ${#fuzzers[@]} -gt 0 ]] || fuzzers=(puzzle desktop)

flags=(-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
    -I"$root" -I"$root/qt/desktop")
for fuzzer in "${fuzzers[@]}"; do
    case $fuzzer in
        puzzle)
            sources=("$root"/puzzle/*.cpp)
            corpus=$here/corpus
            options=()
            ;;
        desktop)
            sources=("$root/qt/desktop/xsettings.cpp" "$root/qt/desktop/font_description.cpp")
            corpus=$here/desktop_corpus
            options=(-dict="$here/desktop.dict")
            ;;
        *)
            echo "no fuzzer $fuzzer" >&2
            exit 2
            ;;
    esac
    mkdir -p "$out/$fuzzer-corpus"
    clang++ "${flags[@]}" "${sources[@]}" "$here/${fuzzer}_fuzzer.cpp" -o "$out/${fuzzer}_fuzzer"
    echo "$fuzzer:"
    # New inputs go to the build tree; the committed corpus only seeds the run. A failing
    # input is written to the build tree as well, named in the log's last lines.
    if ! (cd "$out" && "./${fuzzer}_fuzzer" -max_total_time="$seconds" -print_final_stats=1 \
        "${options[@]}" "$fuzzer-corpus" "$corpus" >"$fuzzer.log" 2>&1); then
        tail -n 40 "$out/$fuzzer.log"
        exit 1
    fi
    grep -E 'DONE|stat::number_of_executed_units|cov:.*ft:.*corp' "$out/$fuzzer.log" | tail -n 3
done
