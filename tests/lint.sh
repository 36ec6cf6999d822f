#!/usr/bin/env bash
# The project's own code is formatted by .clang-format and clean under .clang-tidy.
#   tests/lint.sh format          - every C++ file is formatted
#   tests/lint.sh tidy BUILD_DIR  - clang-tidy over every translation unit of ours
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t sources < <(git ls-files -co --exclude-standard -- '*.cpp' '*.h' | grep -v '^build/')

case "${1:-}" in
    format)
        clang-format --dry-run --Werror "${sources[@]}"
        echo "${#sources[@]} files formatted"
        ;;
    tidy)
        build=${2:?build directory with compile_commands.json}
        units=()
        for file in "${sources[@]}"; do
            [[ $file == *.cpp ]] && units+=("$PWD/$file")
        done
        run-clang-tidy -quiet -p "$build" -j "$(nproc)" "${units[@]}" >"$build/clang-tidy.log" 2>&1 || {
            grep -E 'warning:|error:' "$build/clang-tidy.log" | sort -u
            exit 1
        }
        echo "${#units[@]} translation units clean"
        ;;
    *)
        echo "usage: $0 format | tidy BUILD_DIR" >&2
        exit 2
        ;;
esac
