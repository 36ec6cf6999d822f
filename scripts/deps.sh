#!/usr/bin/env bash
# Installs the Debian packages that a task needs, and only those that are missing.
#   scripts/deps.sh build   - compiler, CMake, Ninja, Qt 6 Widgets, the window font
#   scripts/deps.sh test    - the above, plus GoogleTest, the linters, clang for fuzzing, valgrind,
#                             the packaging tools and Debian's package checks, and the private
#                             desktops the end-to-end tests play on (Xvfb, four window managers,
#                             GNOME's compositor with XWayland, AT-SPI, the Orca screen reader,
#                             xdotool)
#   scripts/deps.sh bench   - the test set, plus the benchmark's peer, what the floor and the
#                             screen reading need, and the libraries of Qt's extra image formats
set -euo pipefail

build=(g++ cmake ninja-build qt6-base-dev qt6-base-dev-tools fonts-dejavu-core)
test=(libgtest-dev clang-format clang-tidy clang libclang-rt-14-dev
      xvfb x11-utils x11-xserver-utils xdotool openbox icewm xfwm4 metacity
      mutter xwayland qt6-wayland dbus-daemon dbus-bin at-spi2-core orca
      python3 python3-pyatspi gir1.2-atspi-2.0 imagemagick
      desktop-file-utils appstream dpkg-dev valgrind lintian devscripts man-db)
bench=(sgt-puzzles python3-xlib libx11-dev gcc
       libmng1 libtiff6 libwebp7 libwebpdemux2 libwebpmux3)

case "${1:-}" in
    build) wanted=("${build[@]}") ;;
    test) wanted=("${build[@]}" "${test[@]}") ;;
    bench) wanted=("${build[@]}" "${test[@]}" "${bench[@]}") ;;
    *) echo "usage: $0 build|test|bench" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    [ "$status" = installed ] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
        sudo=(sudo)
    else
        echo "pelmaro: these Debian packages are missing: ${missing[*]}" >&2
        echo "pelmaro: run this command as root, or install them with: sudo apt-get install ${missing[*]}" >&2
        exit 1
    fi
else
    sudo=()
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
