#!/usr/bin/env bash
# Measures pelmaro against its peer (sgt-puzzles' fifteen), the floor (a raw Xlib window) and
# the same floor drawn through Qt, on one private X desktop, and prints the tables:
#   - start-up, memory and idleness on a bare Debian, with pelmaro also built with lazy binding
#     to show what binding at start-up costs, and with Debian's hardening alone to show what the
#     hardening beyond it costs;
#   - start-up and memory as a GNOME session and as a Plasma session start programs, their
#     Qt theme plug-ins installed and their interface fonts published, against the peer started
#     the same way and the Qt floor started with no desktop named;
#   - after each of those, where each start goes before its window is mapped and painted
#     (bench/marks.c);
#   - the same on a desktop that has Qt's extra image formats and SVG as well (unpacked from
#     Debian's packages into the build folder, not installed);
#   - clicks answered on the screen, and a long game.
#   bench/run.sh [ROUNDS] [IDLE_ROUNDS] [CLICKS] [LONG_CLICKS]   (defaults: 15, 3, 200, 10000)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh bench

cmake --preset bench >/dev/null
cmake --build --preset bench >/dev/null
build="$PWD/build/bench"
# The same program with every hardening flag but one: symbols bound as first used.
cmake --preset bench -B "$build-lazy" -DPELMARO_HARDEN=OFF \
    -DCMAKE_CXX_FLAGS="-fstack-protector-strong -Wformat -Werror=format-security -D_FORTIFY_SOURCE=2" \
    -DCMAKE_EXE_LINKER_FLAGS="-Wl,-z,relro -Wl,-z,lazy" >/dev/null
cmake --build "$build-lazy" --target pelmaro >/dev/null
# The same program hardened only as Debian hardens its own packages (hardening=+all), without
# what the build adds beyond it: fortify level 3 (here 2), stack clash protection, the standard
# library's assertions.
cmake --preset bench -B "$build-debian-flags" -DPELMARO_HARDEN=OFF \
    -DCMAKE_CXX_FLAGS="-fstack-protector-strong -Wformat -Werror=format-security -D_FORTIFY_SOURCE=2" \
    -DCMAKE_EXE_LINKER_FLAGS="-Wl,-z,relro -Wl,-z,now" >/dev/null
cmake --build "$build-debian-flags" --target pelmaro >/dev/null

rounds=${1:-15}
idle=${2:-3}
programs=(pelmaro="$build/pelmaro" sgt-fifteen=/usr/games/sgt-fifteen
          floor="$build/bench/floor" qt-floor="$build/bench/qt-floor")

release="Debian $(cut -d. -f1 /etc/debian_version)"
echo "## Start-up on a bare $release"
echo
marks=(--marks "$build/bench/libbench-marks.so")
/usr/bin/python3 -B bench/startup.py "${marks[@]}" "$rounds" "$idle" "${programs[@]}" \
    pelmaro-lazy="$build-lazy/pelmaro" pelmaro-debian-flags="$build-debian-flags/pelmaro"

for desktop in "gnome GNOME" "kde KDE Plasma"; do
    echo
    echo "## Start-up on $release as ${desktop#* } starts programs"
    echo
    /usr/bin/python3 -B bench/startup.py "${marks[@]}" --desktop "${desktop%% *}" \
        --bare qt-floor-bare "$rounds" 0 \
        pelmaro="$build/pelmaro" sgt-fifteen=/usr/games/sgt-fifteen \
        qt-floor="$build/bench/qt-floor" qt-floor-bare="$build/bench/qt-floor"
done

plugins="$build/desktop-plugins"
if [ ! -d "$plugins/plugins" ]; then
    rm -rf "$plugins" && mkdir -p "$plugins/debs"
    (cd "$plugins/debs" && apt-get download qt6-image-formats-plugins libqt6svg6) >/dev/null 2>&1 || {
        echo "pelmaro: cannot download Qt's extra image formats; skipping that desktop" >&2
        rm -rf "$plugins"
    }
    if [ -d "$plugins/debs" ]; then
        for deb in "$plugins"/debs/*.deb; do dpkg-deb -x "$deb" "$plugins/root"; done
        multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
        mv "$plugins/root/usr/lib/$multiarch/qt6/plugins" "$plugins/plugins"
        mv "$plugins/root/usr/lib/$multiarch" "$plugins/lib"
    fi
fi
if [ -d "$plugins/plugins" ]; then
    echo
    echo "## Start-up on a desktop that also has Qt's extra image formats and SVG"
    echo
    /usr/bin/python3 -B bench/startup.py "${marks[@]}" --plugins "$plugins" "$rounds" 0 "${programs[@]}"
fi

echo
echo "## Play"
echo
/usr/bin/python3 -B bench/play.py "${3:-200}" "${4:-10000}" \
    pelmaro="$build/pelmaro" sgt-fifteen=/usr/games/sgt-fifteen
