#!/usr/bin/env bash
# Measures pelmaro's page in the browser against the floor (bench/web_floor.html: the same window,
# tiles and picture in plain HTML and CSS, no code), the module floor (the same page, shown once
# a module that does nothing else has started: bench/web_module_floor.cpp) and the puzzle
# collection's web "fifteen" built from Debian's source package with Debian's Emscripten, and
# prints the tables:
# what a player downloads (bytes, and gzip -9 bytes as a web server may send it), then, in one
# Chromium on a private X desktop with the pages loaded in interleaved rounds, the time from
# navigation to the board painted on the screen and the page's memory (bench/web_startup.py),
# and the same in one Firefox ESR.
#   bench/web.sh [ROUNDS]   (default 15)
# PELMARO_WEB_PAGE=FILE measures that page instead of building the `web` preset's.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh webbench

if [ -n "${PELMARO_WEB_PAGE:-}" ]; then
    page=$(realpath "$PELMARO_WEB_PAGE")
else
    cmake --preset web >/dev/null
    cmake --build --preset web >/dev/null
    page="$PWD/build/web/pelmaro.html"
fi

work=$(mktemp -d /tmp/pelmaro-webbench.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir "$work/pelmaro" "$work/floor" "$work/peer"
cp "$page" "$work/pelmaro/pelmaro.html"

# The floor carries its pictures inside, as the game's page does.
floor=$(cat bench/web_floor.html)
for asset in picture.jpg:image/jpeg window-icon.ico:image/x-icon program-icon.ico:image/x-icon; do
    file=${asset%%:*}
    floor=${floor//\"..\/assets\/$file\"/\"data:${asset#*:};base64,$(base64 -w0 "assets/$file")\"}
done
printf '%s\n' "$floor" >"$work/floor/web_floor.html"

# The module floor: the same page, its window hidden until a module built with the page's own
# compile and link options (web/CMakeLists.txt, the web preset) has started and says so, the
# module carried as the page carries its own (web/page.html's first script: gzip-compressed,
# as base64), the runtime in the page's wrapper, the whole page minified as the page is
# (web/minify.js).
mkdir "$work/module-floor"
NODE_PATH=/usr/share/nodejs em++ -std=c++20 -Oz -flto -fno-exceptions bench/web_module_floor.cpp \
    -sASYNCIFY "-sASYNCIFY_IMPORTS=['__asyncjs__pelmaro_next_event','__asyncjs__pelmaro_load_image','__asyncjs__pelmaro_show_message']" \
    -sASYNCIFY_STACK_SIZE=4096 -sDYNAMIC_EXECUTION=0 -sENVIRONMENT=web \
    -sFILESYSTEM=0 -sTOTAL_STACK=16384 -sINITIAL_MEMORY=65536 -sALLOW_MEMORY_GROWTH=0 \
    -sMALLOC=emmalloc -sDISABLE_EXCEPTION_THROWING \
    -sTEXTDECODER=2 -sSUPPORT_ERRNO=0 -sSUPPORT_LONGJMP=0 -o "$work/module-floor/module.js"
gzip -9 -n -c "$work/module-floor/module.wasm" >"$work/module-floor/module.gz"
/usr/bin/python3 - "$work" <<'PAGE'
import base64, re, sys
work = sys.argv[1]
scripts = re.findall(r"<script>\n.*?</script>", open("web/page.html").read(), re.S)
start, program = scripts[0], scripts[-1]
module = base64.b64encode(open(f"{work}/module-floor/module.gz", "rb").read()).decode()
glue = open(f"{work}/module-floor/module.js").read()
page = open(f"{work}/floor/web_floor.html").read()
page = page.replace("</title>", "</title>\n" + start.replace("/*MODULE*/", module), 1)
page = page.replace("</style>", "body:not(.started) .window { visibility: hidden; }\n</style>", 1)
page = page.replace("</body>", program.replace("/*PROGRAM*/", glue) + "\n</body>", 1)
open(f"{work}/module-floor/whole.html", "w").write(page)
PAGE
NODE_PATH=/usr/share/nodejs node web/minify.js "$work/module-floor/whole.html" \
    "$work/module-floor/web_module_floor.html"
rm "$work/module-floor/module.js" "$work/module-floor/module.wasm" "$work/module-floor/module.gz" \
    "$work/module-floor/whole.html"

# The peer, from Debian's source package, unpacked and built outside the checkout. apt-get
# source needs the archive's source indexes, which a machine set up for binary packages alone
# lacks: they are read into the work folder from the machine's own archives' entries, leaving
# the machine's lists as they are.
peer_log="$work/peer-build.log"
build_peer() {
    local apt="$work/apt" entries
    mkdir -p "$apt/lists/partial" "$apt/sources.list.d" "$work/src"
    for entries in /etc/apt/sources.list.d/*.sources; do
        [ -e "$entries" ] && sed 's/^Types:.*/Types: deb-src/' "$entries" >"$apt/sources.list.d/${entries##*/}"
    done
    [ -e /etc/apt/sources.list ] && sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$apt/sources.list"
    touch "$apt/sources.list"
    local options=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/sources.list.d"
                   -o "Dir::State::Lists=$apt/lists")
    apt-get "${options[@]}" update &&
        (cd "$work/src" && apt-get "${options[@]}" source sgt-puzzles) || return 1
    local source
    source=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name 'sgt-puzzles-*' | head -1)
    # As the collection's own web build does (emcmake cmake, then make: its generated build
    # names one file from several rules, which Ninja refuses), in its release build type.
    NODE_PATH=/usr/share/nodejs emcmake cmake -S "$source" -B "$work/peer-build" \
        -DCMAKE_BUILD_TYPE=Release &&
        NODE_PATH=/usr/share/nodejs make -C "$work/peer-build" -j"$(nproc)" fifteen &&
        (cd "$work/peer" && perl "$source/html/jspage.pl" --jspath=./ /dev/null "$source/html/fifteen.html") &&
        cp "$work/peer-build/fifteen.js" "$work/peer-build/fifteen.wasm" "$work/peer/"
}
peer=()
if build_peer >"$peer_log" 2>&1; then
    peer=(sgt-fifteen="$work/peer/fifteen.html@#puzzlecanvas")
    peer_version=$(basename "$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name 'sgt-puzzles-*')")
else
    echo "pelmaro: the peer did not build; measuring without it. Its build said:" >&2
    tail -20 "$peer_log" >&2
fi

size_row() {
    local name=$1 total=0 packed=0 file
    shift
    for file in "$@"; do
        total=$((total + $(stat -c %s "$file")))
        packed=$((packed + $(gzip -9 -c "$file" | wc -c)))
    done
    echo "| $name | $(printf '%s ' "${@##*/}")| $total | $packed |"
}

echo "## What a player downloads"
echo
echo "| page | files | bytes | gzip -9 bytes |"
echo "| --- | --- | --- | --- |"
size_row pelmaro "$work/pelmaro/pelmaro.html"
size_row floor "$work/floor/web_floor.html"
size_row module-floor "$work/module-floor/web_module_floor.html"
if [ ${#peer[@]} -gt 0 ]; then
    size_row "sgt-fifteen ($peer_version)" "$work/peer/fifteen.html" "$work/peer/fifteen.js" "$work/peer/fifteen.wasm"
fi
# Where the game's window opens: the board is what its frame holds.
window=273,170,138,154
for browser in "chromium Chromium" "firefox Firefox ESR"; do
    echo
    echo "## First paint and memory in ${browser#* }"
    echo
    /usr/bin/python3 -B bench/web_startup.py --browser "${browser%% *}" "${1:-15}" \
        pelmaro="$work/pelmaro/pelmaro.html@$window" floor="$work/floor/web_floor.html@$window" \
        module-floor="$work/module-floor/web_module_floor.html@$window" "${peer[@]}"
done
