#!/usr/bin/env bash
# The page comes out the same byte for byte when it is built again from the same sources in
# other folders, as a player who builds it, or a site that publishes it, gets the same file.
#   tests/web/reproducible.sh SOURCE_DIR PAGE
# The sources as git knows them (uncommitted changes included) are copied to a folder of
# their own, built there with the web preset, and the page compared with PAGE.
set -euo pipefail
source_dir=$1 page=$2

work=$(mktemp -d "${TMPDIR:-/tmp}/pelmaro-page.XXXXXX")
trap 'rm -rf "$work"' EXIT
copy=$work/elsewhere/pelmaro
mkdir -p "$copy"
git -C "$source_dir" ls-files -co --exclude-standard -z | grep -zv '^build/' \
    | (cd "$source_dir" && xargs -0 cp --parents -t "$copy")

cd "$copy"
cmake --preset web >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; exit 1; }
cmake --build --preset web --target page >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
built=$copy/build/web/$(basename "$page")
if ! cmp "$page" "$built"; then
    echo "the page built again in another folder differs from $page"
    exit 1
fi
echo "the page built again in another folder is the same, $(stat -c %s "$page") bytes"
