#!/usr/bin/env bash
# Builds the Debian package as Debian's build daemons build it, from the source package:
#   1. the source package (build/package/pelmaro_VERSION.dsc, the upstream tarball and the
#      packaging) from the checkout: its committed files with any changes to them;
#   2. the binary package, built from that source package in a fresh minimal Debian system of
#      this machine's release (mmdebstrap's buildd variant, from the mirror this machine's apt
#      uses) that has only the package's Build-Depends installed, by an unprivileged user,
#      without a network; the package's own tests run in the build (DEB_BUILD_OPTIONS=nocheck
#      leaves them out);
#   3. lintian, pedantic and with its informational tags, on the whole upload (.changes).
# Everything lands in build/package/. Run as root the build system is made with chroot; run by
# another user, in a user namespace (which needs that user's ranges in /etc/subuid).
#   PELMARO_BASE_TARBALL=FILE  also keeps the fresh system, before the build, as FILE (for
#                              scripts/check-package.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS

scripts/deps.sh package
. scripts/mirror.sh
release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")

source=$(dpkg-parsechangelog -S Source)
version=$(dpkg-parsechangelog -S Version)
upstream=${version%-*}
out=build/package
rm -rf "$out"
mkdir -p "$out/source"

# The source package, of the files git knows as they are in the checkout now (`git stash
# create` records them without touching anything; a clean checkout is its last commit).
tree=$(git stash create)
tree=${tree:-HEAD}
git archive --format=tar --prefix="$source-$upstream/" "$tree" -- . ':(exclude)debian' \
    | xz -6 -T1 >"$out/source/${source}_$upstream.orig.tar.xz"
tar -C "$out/source" -xf "$out/source/${source}_$upstream.orig.tar.xz"
git archive --format=tar --prefix="$source-$upstream/" "$tree" -- debian | tar -C "$out/source" -x

# The packaging is written for Debian 13 and later. On an earlier release it is built as Debian
# builds a backport of it there, under a changelog entry of that release's backports.
packaged_for=13
release_number=$(. /etc/os-release && echo "${VERSION_ID:-}")
changes_since=()
if [ -n "$release_number" ] && [ "$release_number" -lt "$packaged_for" ]; then
    version="$version~bpo$release_number+1"
    entry=$(dpkg-parsechangelog -S Maintainer)
    # Dated by the last commit, and never before the release it follows.
    released=$(dpkg-parsechangelog -S Timestamp)
    backported=$(git log -1 --format=%ct 2>/dev/null || echo 0)
    [ "$backported" -gt "$released" ] || backported=$((released + 1))
    date=$(LC_ALL=C date -u -R -d "@$backported")
    changelog="$out/source/$source-$upstream/debian/changelog"
    { printf '%s (%s) %s-backports; urgency=medium\n\n' "$source" "$version" "$release"
      printf '  * Rebuild for %s-backports.\n\n -- %s  %s\n\n' "$release" "$entry" "$date"
      cat "$changelog"; } >"$changelog.new"
    mv "$changelog.new" "$changelog"
    # A backport is no first upload, and the lintian of a release before Debian 13 runs no
    # AppStream validator (an override of a tag it does not know is an error to it): the
    # package's overrides do not apply there.
    rm "$out/source/$source-$upstream/debian/pelmaro.lintian-overrides"
    # The upload of a backport lists every change since the last release it follows.
    changes_since=(-v0)
fi
(cd "$out/source" && dpkg-source --build "$source-$upstream" >/dev/null)
rm -rf "${out:?}/source/$source-$upstream"
echo "== source package: $out/source/${source}_$version.dsc"

# The build, in the system mmdebstrap makes and throws away: Build-Depends installed by apt
# from the .dsc (with the build profiles that DEB_BUILD_OPTIONS implies, as sbuild does), then
# the build by a user of its own with no network but loopback, the results copied out.
profiles=
case " ${DEB_BUILD_OPTIONS:-} " in *" nocheck "*) profiles=nocheck ;; esac
# The system is thrown away after the build: dpkg need not wait for each file to reach the disk.
build_dep_options=(-y -q --no-install-recommends -o Dpkg::Options::=--force-unsafe-io
                   ${profiles:+-P "$profiles"})
builder='env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C.UTF-8 HOME=/nonexistent'
builder+=" DEB_BUILD_OPTIONS='${DEB_BUILD_OPTIONS:-}' DEB_BUILD_PROFILES='$profiles'"
hooks=(
    --customize-hook="tar --one-file-system -C \"\$1\" -cf $(realpath -m "${PELMARO_BASE_TARBALL:-base.tar}") ."
    --customize-hook="mkdir \"\$1/build\""
    --customize-hook="sync-in $PWD/$out/source /build"
    --customize-hook="chroot \"\$1\" apt-get build-dep ${build_dep_options[*]} /build/${source}_$version.dsc"
    --customize-hook="echo builder:x:1000:1000::/nonexistent:/bin/sh >>\"\$1/etc/passwd\""
    --customize-hook="echo builder:x:1000: >>\"\$1/etc/group\""
    --customize-hook="chown -R 1000:1000 \"\$1/build\""
    --customize-hook="unshare --net chroot --userspec=builder:builder \"\$1\" $builder \
        sh -c 'cd /build && dpkg-source -x ${source}_$version.dsc tree >/dev/null && cd tree \
               && dpkg-buildpackage --no-sign --build=full ${changes_since[*]}'"
    --customize-hook="chroot \"\$1\" sh -c 'rm -rf /build/tree && mkdir /build/results && mv /build/*.* /build/results/'"
    --customize-hook="sync-out /build/results $PWD/$out"
)
[ -n "${PELMARO_BASE_TARBALL:-}" ] || unset 'hooks[0]'
echo "== building in a fresh Debian $release (buildd variant) from $mirror"
mmdebstrap --variant=buildd --quiet "${hooks[@]}" "$release" /dev/null "$mirror"
rm -rf "$out/source"
echo "== built in $((SECONDS - started)) s"

echo "== lintian --pedantic --display-info"
lintian --pedantic --display-info --fail-on error,warning,info,pedantic "$out/${source}_${version}_"*.changes

arch=$(dpkg --print-architecture)
echo "== $out/${source}_${version}_$arch.deb built and checked in $((SECONDS - started)) s"
