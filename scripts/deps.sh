#!/usr/bin/env bash
# Installs the Debian packages that a task needs, and only those that are missing.
#   scripts/deps.sh build   - compiler, CMake, Ninja, Qt 6 Widgets, the window font
#   scripts/deps.sh test    - the above, plus GoogleTest, the linters, clang for fuzzing, valgrind,
#                             the packaging tools and Debian's package checks, and the private
#                             desktops the end-to-end tests play on (Xvfb, eight window
#                             managers, GNOME's compositor with XWayland, AT-SPI, the Orca screen
#                             reader, xdotool, the X protocol for Python)
#   scripts/deps.sh package - what makes the source package (dpkg-dev, git, xz), the fresh
#                             system the binary package is built in (mmdebstrap), and lintian;
#                             the build set itself is installed only in that system
#   scripts/deps.sh check   - the package set, plus Debian's checks of a built package:
#                             hardening-check (devscripts), autopkgtest, piuparts, reprotest
#                             with what its variations need (faketime, disorderfs, sudo)
#   scripts/deps.sh bench   - the test set, plus the benchmark's peer, what the floor needs,
#                             GNOME's font and settings tool, and the libraries of Qt's extra
#                             image formats
#   scripts/deps.sh web     - what builds the browser page and runs the rules' tests under
#                             node: Emscripten, CMake, Ninja, GoogleTest's source, node itself,
#                             terser
#   scripts/deps.sh webbench - what bench/web.sh needs: the web set, the browsers, the private
#                             desktop, what unpacks and builds the peer from Debian's source
#                             package (dpkg-dev, make, perl)
#   scripts/deps.sh release - what scripts/test-release.sh needs on this machine: debootstrap,
#                             and the private display that a fresh system's game is shown on
#   scripts/deps.sh windows - what builds the Windows program and what a Windows player
#                             downloads: MinGW-w64's C++ compiler, CMake, Ninja, NSIS, zip
#   scripts/deps.sh test    - (as above) also the Windows build with its tests' needs: Wine,
#                             GoogleTest's source, the private display they are played on;
#                             and the web set, and Chromium and Firefox ESR, which the page
#                             is played in
# Names are chosen by what the release offers, so the same command works on Debian 12 and 13.
set -euo pipefail

build=(g++ cmake ninja-build qt6-base-dev qt6-base-dev-tools libxcb1-dev libxcb-sync-dev libfontconfig-dev
       fonts-dejavu-core)
package=(dpkg-dev git xz-utils mmdebstrap lintian)
check=(devscripts autopkgtest piuparts reprotest faketime disorderfs sudo)
# gnome-shell for GNOME's own settings of its window manager; kwin with Breeze for KDE Plasma;
# fvwm; fluxbox, which frames a window by steps; blackbox, which does not announce its frames,
# nor does i3, which tiles; GTK's Qt theme plug-in, which Debian's Qt recommends, so that
# ordinary installs have it; xsettingsd to publish a desktop's settings.
test=(libgtest-dev clang-format clang-tidy clang
      xvfb x11-utils x11-xserver-utils xdotool openbox icewm xfwm4 metacity fluxbox
      mutter gnome-shell kwin-x11 kwin-style-breeze fvwm blackbox i3-wm xwayland qt6-wayland
      dbus-daemon dbus-bin at-spi2-core orca
      python3 python3-gi python3-pyatspi gir1.2-atspi-2.0 python3-xlib imagemagick pyflakes3
      qt6-gtk-platformtheme xsettingsd
      desktop-file-utils valgrind lintian devscripts man-db appstream)
# The Windows program: MinGW-w64's compiler with POSIX threads (C++ threads need them), the
# installer's maker and the portable archive's; GoogleTest's source (the rules' tests are built
# with MinGW too) and Python, which configuring the build's tests takes.
windows=(g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev cmake ninja-build nsis zip googletest python3)
# What its tests run on beyond it: Wine (64-bit programs only, as Debian installs it) with its
# fonts ("MS Sans Serif" and the rest, which Wine only recommends), and the display they are
# played on.
windows_test=(wine wine64 fonts-wine xvfb xdotool x11-utils imagemagick)
# The browser page: Emscripten (which brings clang, lld, binaryen and the acorn its JavaScript
# optimiser needs), node, which runs its tests, and terser, which minifies the page's scripts.
web=(emscripten nodejs node-terser cmake ninja-build googletest)
# The page played from outside in both browsers a player may have (tests/web).
web_test=(chromium firefox-esr xvfb x11-utils xdotool openbox dbus-daemon at-spi2-core
          python3 python3-gi python3-pyatspi gir1.2-atspi-2.0 python3-xlib imagemagick)
release=(debootstrap xvfb x11-utils xdotool openbox dbus-daemon python3)
bench=(sgt-puzzles libx11-dev gcc fonts-cantarell libglib2.0-bin
       libmng1 libtiff6 libwebp7 libwebpdemux2 libwebpmux3)
webbench=("${web[@]}" make perl dpkg-dev xz-utils gzip
          chromium firefox-esr xvfb x11-utils x11-xserver-utils openbox dbus-daemon dbus-bin
          imagemagick python3 python3-xlib)

case "${1:-}" in
    build) wanted=("${build[@]}") ;;
    package) wanted=("${package[@]}") ;;
    check) wanted=("${package[@]}" "${check[@]}") ;;
    windows) wanted=("${windows[@]}") ;;
    test) wanted=("${build[@]}" "${package[@]}" "${test[@]}" "${windows[@]}" "${windows_test[@]}"
                "${web[@]}" "${web_test[@]}") ;;
    bench) wanted=("${build[@]}" "${package[@]}" "${test[@]}" "${windows[@]}" "${windows_test[@]}"
                 "${web[@]}" "${web_test[@]}" "${bench[@]}") ;;
    web) wanted=("${web[@]}") ;;
    release) wanted=("${release[@]}") ;;
    webbench) wanted=("${webbench[@]}") ;;
    *) echo "usage: $0 build|package|check|windows|web|test|bench|release|webbench" >&2; exit 2 ;;
esac

installed() {
    [ "$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null || true)" = installed ]
}

# Installs those of the named packages that are missing.
install() {
    local missing=() package
    for package in "$@"; do
        installed "$package" || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
            sudo=(sudo)
        else
            echo "pelmaro: these Debian packages are missing: ${missing[*]}" >&2
            echo "pelmaro: run this command as root, or install them with: sudo apt-get install ${missing[*]}" >&2
            exit 1
        fi
    fi
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# What depends on the release, worked out from the packages the release installed above:
# - clang's sanitizer and fuzzer runtime is named after clang's own version (libclang-rt-14-dev
#   on Debian 12, -19- on Debian 13, -18- on Ubuntu 24.04);
# - Plasma 6 keeps global shortcuts, Alt+F4 among them, in a daemon of its own, kglobalacceld,
#   which Plasma 5's KWin did not need; and its Qt theme plug-in, plasma-integration, is for
#   Qt 6 (Plasma 5's is for Qt 5, and pelmaro never meets it).
release_specific() {
    local clang_version kwin_version
    clang_version=$(dpkg-query -W -f='${Depends}' clang | grep -o 'clang-[0-9][0-9]*' | head -1)
    echo "libclang-rt-${clang_version#clang-}-dev"
    kwin_version=$(dpkg-query -W -f='${Version}' kwin-x11)
    if dpkg --compare-versions "$kwin_version" ge 4:5.90; then
        echo kglobalacceld
        echo plasma-integration
    fi
}

install "${wanted[@]}"
if [ "${1}" = test ] || [ "${1}" = bench ]; then
    mapfile -t specific < <(release_specific)
    install "${specific[@]}"
fi
