#!/usr/bin/env bash
# Builds the puzzle fuzzer with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs it for a bounded time from the committed corpus.
#   tests/fuzz/run.sh BUILD_DIR [SECONDS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:?build directory}/fuzz
seconds=${2:-60}
mkdir -p "$out/corpus"

clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$root" "$root"/puzzle/*.cpp "$here/puzzle_fuzzer.cpp" -o "$out/puzzle_fuzzer"

# New inputs go to the build tree; the committed corpus only seeds the run.
"$out/puzzle_fuzzer" -max_total_time="$seconds" -print_final_stats=1 \
    "$out/corpus" "$here/corpus" 2>&1 | grep -E 'DONE|stat::number_of_executed_units|cov:.*ft:.*corp' | tail -n 3
