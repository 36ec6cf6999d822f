#!/usr/bin/env bash
# Builds the Debian package (scripts/package.sh: the source package, the binary built from it in
# a fresh build system, lintian) and then checks it as Debian's archive checks a package:
#   hardening   - the program hardened (hardening-check), with no RUNPATH, stripped
#   autopkgtest - the package's own tests (debian/tests) against the installed package: the
#                 game played on a private desktop, its start without a display, its desktop
#                 files; on this system (the null virtualisation), which it changes
#   piuparts    - installed into, removed from and purged from a fresh system (the build's own,
#                 before the build), leaving it as it was
#   reprotest   - built twice with reprotest's variations (build path, time, user, locale, time
#                 zone, file order, host name, kernel, umask, …); the two must be the same to the
#                 byte. Without the package's tests (DEB_BUILD_OPTIONS=nocheck), as they are no
#                 part of what is built. PELMARO_REPROTEST=no leaves this check out.
# It installs packages on this system, so it is meant for a throwaway one (a CI system, or
# scripts/test-release.sh RELEASE scripts/check-package.sh); it needs root.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS

if [ "$(id -u)" -ne 0 ]; then
    echo "pelmaro: $0 installs and removes packages on this system: run it as root, on a system for tests" >&2
    exit 1
fi
scripts/deps.sh check
. scripts/mirror.sh
release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")

work=$(mktemp -d "${TMPDIR:-/var/tmp}/pelmaro-check.XXXXXX")
trap 'rm -rf --one-file-system "$work"' EXIT

PELMARO_BASE_TARBALL="$work/base.tar" scripts/package.sh
step=$SECONDS
out=build/package
changes=$(ls "$out"/pelmaro_*_"$(dpkg --print-architecture)".changes)
dsc=$(ls "$out"/pelmaro_*.dsc)
deb=$(ls "$out"/pelmaro_*_"$(dpkg --print-architecture)".deb)

echo "== the program: hardened, no RUNPATH, stripped"
dpkg-deb -x "$deb" "$work/unpacked"
program="$work/unpacked/usr/games/pelmaro"
if readelf --dynamic "$program" | grep -E 'RPATH|RUNPATH'; then
    echo "pelmaro: the program carries a library search path" >&2
    exit 1
fi
if readelf --section-headers --wide "$program" | grep -E ' \.(comment|symtab) '; then
    echo "pelmaro: the program is not stripped" >&2
    exit 1
fi
# Debian 12's own start files (glibc's crt*.o) carry no IBT/SHSTK note, so no program linked
# there shows control-flow protection; branch protection (BTI, PAC) is AArch64's, which the
# hardening-check of Debian 13 asks of every machine. Every other check must pass.
skipped=(--nocfprotection)
options=$(hardening-check --help 2>&1 || true)
if [ "$(uname -m)" != aarch64 ] && [[ $options == *--nobranchprotection* ]]; then
    skipped+=(--nobranchprotection)
fi
hardening-check "${skipped[@]}" "$program"

echo "== autopkgtest (null virtualisation: on this system)"
autopkgtest --output-dir "$work/autopkgtest" "$changes" -- null
echo "== autopkgtest passed in $((SECONDS - step)) s"
step=$SECONDS

echo "== piuparts: install, remove, purge in a fresh Debian $release"
gzip -1 "$work/base.tar"
piuparts --basetgz="$work/base.tar.gz" --distribution="$release" --mirror="$mirror main" \
    --tmpdir="$work" --no-upgrade-test "$deb"
echo "== piuparts passed in $((SECONDS - step)) s"
step=$SECONDS

if [ "${PELMARO_REPROTEST:-yes}" != no ]; then
    echo "== reprotest: two builds, every variation"
    DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -q --no-install-recommends -P nocheck \
        "./$dsc" >/dev/null
    # user_group: the second build runs as another user, which reprotest must be given; it and
    # domain_host (another host name, in a UTS namespace) switch with sudo, as a chroot may
    # make no user namespace.
    id reprotest-builder >/dev/null 2>&1 || useradd --system --no-create-home reprotest-builder
    # reprotest runs every command it switches with `sudo -h localhost …`, which the sudo of
    # Debian's security updates for CVE-2025-32462 refuses (a host only when listing privileges).
    # Where this sudo refuses it, reprotest is given one that leaves the host out, and that stays
    # first on the PATH of what it runs, past sudo's secure_path, for the sudo calls nested there.
    if ! sudo -h localhost true 2>/dev/null; then
        mkdir "$work/sudo"
        cat >"$work/sudo/sudo" <<'SUDO'
#!/bin/sh
# sudo for reprotest: without its `-h localhost`, and with this folder first on the command's PATH.
[ "${1-}" = -h ] && [ "${2-}" = localhost ] && shift 2
options=
while [ $# -gt 0 ]; do
    case $1 in
        -u | -g) options="$options $1 $2"; shift 2 ;;
        -*) options="$options $1"; shift ;;
        *) break ;;
    esac
done
# shellcheck disable=SC2086 # reprotest's options and their users are single words
exec /usr/bin/sudo $options env PATH="${0%/*}:$PATH" "$@"
SUDO
        chmod +x "$work/sudo/sudo"
        PATH="$work/sudo:$PATH"
    fi
    # The file order is varied by disorderfs, which runs as the second build's user and needs
    # /dev/fuse: where only root may open that (some containers), the order is left alone, and
    # the log says so.
    varied=()
    if ! runuser -u reprotest-builder -- test -r /dev/fuse -a -w /dev/fuse; then
        echo "== reprotest: /dev/fuse is closed to reprotest-builder here: the file order is not varied"
        varied+=(--vary=-fileordering)
    fi
    # Without the tests and the packages only they need (the nocheck profile), as neither is
    # part of what is built.
    (cd "$work" && DEB_BUILD_OPTIONS=nocheck DEB_BUILD_PROFILES=nocheck reprotest \
        --vary=user_group.available+=reprotest-builder:reprotest-builder \
        --vary=domain_host.use_sudo=1 \
        "${varied[@]}" \
        --store-dir="$work/reprotest" "$OLDPWD/$dsc" -- null)
    echo "== reprotest passed in $((SECONDS - step)) s"
fi

echo "== the package of Debian $release built and checked in $((SECONDS - started)) s"
