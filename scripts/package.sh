#!/usr/bin/env bash
# Builds the Debian package, build/package/deb/pelmaro_VERSION_ARCH.deb, so that the same
# commit gives the same bytes wherever and whenever it is built: every timestamp (the files in
# the package, the resources compiled into the program) is the last commit's.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh package
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) || {
        echo "pelmaro: not a git checkout; set SOURCE_DATE_EPOCH to the release's time" >&2
        exit 1
    }
fi
export SOURCE_DATE_EPOCH
cmake --preset package >/dev/null
cmake --build --preset package
cpack --preset package
