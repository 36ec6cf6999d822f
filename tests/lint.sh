#!/usr/bin/env bash
# The project's own code is formatted by .clang-format and clean under .clang-tidy, and its
# Python is clean under pyflakes.
#   tests/lint.sh format          - every C++ file is formatted, and the Python is clean
#   tests/lint.sh python          - the Python alone: pyflakes over every Python file of ours
#   tests/lint.sh tidy BUILD_DIR  - clang-tidy over every translation unit of ours
#   tests/lint.sh tidy-windows BUILD_DIR - the same over what the Windows build (MinGW-w64)
#                                          compiles against its layer
#   tests/lint.sh tidy-web BUILD_DIR - the same over the browser build's (Emscripten)
set -euo pipefail
cd "$(dirname "$0")/.."

skipped=77

# Debian's pyflakes (package pyflakes3): names used but never defined, imports never used,
# and the like, in every Python file of ours, those named by their first line included.
python_lint() {
    if ! command -v pyflakes3 >/dev/null; then
        echo "skipped: pyflakes3 is not installed"
        return $skipped
    fi
    local files=()
    while IFS= read -r file; do
        if [[ $file == *.py ]] || head -n 1 "$file" | grep -qE '^#!.*python'; then
            files+=("$file")
        fi
    done < <(git ls-files -co --exclude-standard | grep -v '^build/')
    pyflakes3 "${files[@]}"
    echo "${#files[@]} Python files clean under pyflakes"
}

if [[ ${1:-} == python ]]; then
    python_lint
    exit
fi

# .clang-format and .clang-tidy are written for LLVM 14, Debian 12's: other versions format
# some constructs otherwise and bring checks of their own, so they would give another verdict
# on the same code. Where that version is not installed the checks are skipped, and say so.
pinned=14
if ! command -v "clang-format-$pinned" >/dev/null || ! command -v "clang-tidy-$pinned" >/dev/null \
    || ! command -v "run-clang-tidy-$pinned" >/dev/null; then
    echo "skipped: the lint configuration is written for clang-format and clang-tidy $pinned, not installed here"
    exit $skipped
fi

mapfile -t sources < <(git ls-files -co --exclude-standard -- '*.cpp' '*.h' | grep -v '^build/')

case "${1:-}" in
    format)
        "clang-format-$pinned" --dry-run --Werror "${sources[@]}"
        echo "${#sources[@]} files formatted"
        python_lint
        ;;
    tidy)
        build=${2:?build directory with compile_commands.json}
        units=()
        for file in "${sources[@]}"; do
            [[ $file == *.cpp ]] && units+=("$PWD/$file")
        done
        # Each file as it reads on its own, without the build's precompiled Qt headers: clang
        # cannot read GCC's, and a file that lacks an include of its own must fail here.
        commands=$(mktemp -d)
        trap 'rm -rf "$commands"' EXIT
        sed -E 's# -Winvalid-pch -include [^ "]*/cmake_pch\.hxx##' "$build/compile_commands.json" \
            >"$commands/compile_commands.json"
        "run-clang-tidy-$pinned" -quiet -clang-tidy-binary "$(command -v "clang-tidy-$pinned")" -p "$commands" -j "$(nproc)" "${units[@]}" >"$build/clang-tidy.log" 2>&1 || {
            grep -E 'warning:|error:' "$build/clang-tidy.log" | sort -u
            exit 1
        }
        echo "${#units[@]} translation units clean"
        ;;
    tidy-windows)
        build=${2:?the Windows build directory, with compile_commands.json}
        # What this build compiles against the Windows layer: the layer, its tests, the window
        # class and the contract's check. The rules and the shared rules are the same sources
        # with the same GCC C++ library and no platform branch, read in the Linux build's check.
        units=()
        for file in "${sources[@]}"; do
            [[ $file == *.cpp ]] || continue
            [[ $file == puzzle/* || $file == tests/puzzle/* || $file == tests/toolkit/* \
                || ($file == toolkit/* && $file != toolkit/controls_check.cpp) ]] && continue
            grep -qF "\"file\": \"$PWD/$file\"" "$build/compile_commands.json" && units+=("$PWD/$file")
        done
        # clang reads the program as MinGW-w64's g++ builds it: for its target, with that
        # compiler's C++ library and Windows headers, but with its own intrinsics, as it cannot
        # read GCC's.
        compiler=$(sed -n 's/^ *"command": "\([^ ]*\) .*/\1/p' "$build/compile_commands.json" | head -n 1)
        arguments=(-extra-arg=--target=x86_64-w64-mingw32 -extra-arg=-Wno-unused-command-line-argument)
        while IFS= read -r folder; do
            folder=$(realpath -m "$folder")
            if [[ $folder == */c++* || $folder == */x86_64-w64-mingw32/include ]]; then
                arguments+=("-extra-arg=-isystem$folder")
            fi
        done < <(echo | "$compiler" -xc++ -E -v - 2>&1 \
            | sed -n '/^#include <...> search starts here:/,/^End of search list/s/^ //p')
        "run-clang-tidy-$pinned" -quiet -clang-tidy-binary "$(command -v "clang-tidy-$pinned")" -p "$build" -j "$(nproc)" "${arguments[@]}" "${units[@]}" >"$build/clang-tidy.log" 2>&1 || {
            grep -E 'warning:|error:' "$build/clang-tidy.log" | sort -u
            exit 1
        }
        echo "${#units[@]} translation units clean"
        ;;
    tidy-web)
        build=${2:?the browser build directory, with compile_commands.json}
        # The browser layer alone: the rules, the null layer and the tests that this build
        # compiles too are read in the Linux build's check, and Emscripten's C++ library only
        # brings findings of its own there (throws it shows where GCC's hides them).
        units=()
        for file in "${sources[@]}"; do
            [[ $file == web/*.cpp ]] && grep -qF "\"file\": \"$PWD/$file\"" "$build/compile_commands.json" \
                && units+=("$PWD/$file")
        done
        # clang reads the program as em++ builds it: for its target, with the C++ library and C
        # headers of Emscripten's sysroot in em++'s order and none of the host's, but with its
        # own intrinsics, as those of the clang em++ drives (another release elsewhere) need not
        # read in clang 14. These keep the place em++ gives its clang's: the folders listed
        # before them are searched as system folders, those after only after all of them.
        compiler=$(sed -n 's/^ *"command": "\([^ ]*\) .*/\1/p' "$build/compile_commands.json" | head -n 1)
        arguments=(-extra-arg=--target=wasm32-unknown-emscripten -extra-arg=-nostdlibinc
            -extra-arg=-Wno-unused-command-line-argument)
        order=-isystem
        while IFS= read -r folder; do
            folder=$(realpath -m "$folder")
            if [[ $folder == */lib/clang/*/include ]]; then
                order=-idirafter
            else
                arguments+=("-extra-arg=$order$folder")
            fi
        done < <(echo | "$compiler" -xc++ -E -v - 2>&1 \
            | sed -n '/^#include <...> search starts here:/,/^End of search list/s/^ //p')
        "run-clang-tidy-$pinned" -quiet -clang-tidy-binary "$(command -v "clang-tidy-$pinned")" -p "$build" -j "$(nproc)" "${arguments[@]}" "${units[@]}" >"$build/clang-tidy.log" 2>&1 || {
            grep -E 'warning:|error:' "$build/clang-tidy.log" | sort -u
            exit 1
        }
        echo "${#units[@]} translation units clean"
        ;;
    *)
        echo "usage: $0 format | python | tidy BUILD_DIR | tidy-windows BUILD_DIR | tidy-web BUILD_DIR" >&2
        exit 2
        ;;
esac
