#!/bin/sh
# Makes what a Windows player downloads, from the built program:
#   dist.sh installer PROGRAM.exe VERSION OUT.exe [ICON.ico]   the installer (pelmaro.nsi)
#   dist.sh portable PROGRAM.exe OUT.zip                       a zip of pelmaro.exe alone
# Both keep the program's time stamp, so both are the same byte for byte from the same program:
# the time is SOURCE_DATE_EPOCH, else the last commit's, else the earliest a zip can hold.
set -eu

usage() {
    echo "usage: $0 installer PROGRAM.exe VERSION OUT.exe [ICON.ico]" >&2
    echo "       $0 portable PROGRAM.exe OUT.zip" >&2
    exit 2
}
[ $# -ge 3 ] || usage
kind=$1
program=$2
here=$(cd "$(dirname "$0")" && pwd)

epoch=${SOURCE_DATE_EPOCH:-}
if [ -z "$epoch" ]; then
    epoch=$(git -C "$here" log -1 --format=%ct 2>/dev/null || true)
fi
# 1980-01-01 00:00 UTC: a zip's time stamps start there.
epoch=${epoch:-315532800}

case $kind in
    installer) [ $# -ge 4 ] || usage; out=$4 ;;
    portable) out=$3 ;;
    *) usage ;;
esac
out_dir=$(dirname "$out")
mkdir -p "$out_dir"
out_dir=$(cd "$out_dir" && pwd)
out=$out_dir/$(basename "$out")

# The program is copied under its own name with the fixed time and mode; the result is written
# beside the output and moved there whole, so a stopped build never leaves half a file.
stage=$(mktemp -d "$out_dir/.stage.XXXXXX")
trap 'rm -rf "$stage"' EXIT
cp "$program" "$stage/pelmaro.exe"
chmod 0644 "$stage/pelmaro.exe"
touch -d "@$epoch" "$stage/pelmaro.exe"

case $kind in
    installer)
        version=$3
        icon=${5:-}
        # -WX: a warning (an unused define, a missing file) fails the build.
        makensis -V2 -WX -NOCD "-DVERSION=$version" "-DPROGRAM=$stage/pelmaro.exe" \
            "-DOUTFILE=$stage/out" ${icon:+"-DICON=$icon"} "$here/pelmaro.nsi"
        ;;
    portable)
        # -X: no Unix owners or extra time fields; TZ=UTC: the DOS time a zip keeps is local.
        (cd "$stage" && TZ=UTC zip -X -q out pelmaro.exe && mv out.zip out)
        ;;
esac
mv "$stage/out" "$out"
