#!/usr/bin/env bash
# Builds the Windows program (preset windows: 64-bit, cross-compiled with MinGW-w64) and what a
# Windows player downloads, in build/windows/dist/:
#   pelmaro-VERSION-setup.exe     the installer: for the current user, without administrator
#                                 rights, with a Start-menu entry and an uninstaller
#   pelmaro-VERSION-portable.zip  pelmaro.exe alone, to run from wherever it is unpacked
# Installs those of the Debian packages it needs that are missing (scripts/deps.sh windows).
# Both files are the same byte for byte for the same sources: they keep one time stamp,
# SOURCE_DATE_EPOCH if it is set, else the last commit's. Running it again rebuilds only what
# changed.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh windows
echo "pelmaro: configuring the windows preset"
cmake --preset windows >/dev/null
echo "pelmaro: building the program, the installer and the portable zip"
cmake --build --preset windows --target windows-installer windows-portable

build=build/windows
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
for file in "$build/dist/pelmaro-$version-setup.exe" "$build/dist/pelmaro-$version-portable.zip"; do
    if [ ! -f "$file" ]; then
        echo "pelmaro: $file was not made" >&2
        exit 1
    fi
    echo "pelmaro: $file"
done
