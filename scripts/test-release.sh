#!/usr/bin/env bash
# Runs the README's commands on fresh Debian systems of a release, as a newcomer or packager
# there would meet the project: each system a minimal one made with debootstrap in a temporary
# folder, this checkout cloned into it (its committed history: what CI would test), nothing
# installed there but by the commands themselves, and every folder removed afterwards.
#   scripts/test-release.sh RELEASE [SYSTEM...]
# Each SYSTEM is one fresh system and the commands it runs, in order (scripts/test.sh when none
# is named). scripts/play.sh there shows the game it builds on a private display of this
# machine, where it is closed again as a player closes it (tests/e2e/fresh_play.py).
#   scripts/test-release.sh trixie                                       - Debian 13, every test
#   scripts/test-release.sh trixie "scripts/play.sh scripts/test.sh"     - play first, then test
#   scripts/test-release.sh bookworm scripts/play.sh scripts/package.sh  - two fresh systems
# Packages come from the Debian mirror that this machine's apt uses, or from PELMARO_MIRROR.
# Needs root (debootstrap, chroot, bind mounts).
set -euo pipefail
cd "$(dirname "$0")/.."

release=${1:?usage: $0 RELEASE [SYSTEM...] (RELEASE such as trixie or bookworm)}
shift
systems=("$@")
[ ${#systems[@]} -gt 0 ] || systems=(scripts/test.sh)
started=$SECONDS

if [ "$(id -u)" -ne 0 ]; then
    echo "pelmaro: $0 makes Debian systems with debootstrap and chroot: run it as root" >&2
    exit 1
fi
scripts/deps.sh release

. scripts/mirror.sh

work=$(mktemp -d "${TMPDIR:-/var/tmp}/pelmaro-$release.XXXXXX")
mounts=(proc sys dev dev/pts dev/shm)
# The release's packages are downloaded once for all its fresh systems: each keeps the ones it
# fetches in this one folder, where the next finds them.
archives=var/cache/apt/archives

unmount() {
    local root=$1 point
    for point in "$archives" $(printf '%s\n' "${mounts[@]}" | tac); do
        point="$root/$point"
        if mountpoint -q "$point"; then
            umount "$point" 2>/dev/null || umount -l "$point"
        fi
    done
}

# Never follows a mount that is still there into the host's own folders.
remove() {
    if findmnt -rn -o TARGET | grep -q "^$1/"; then
        echo "pelmaro: $1 still has mounts; left in place" >&2
        return 1
    fi
    rm -rf --one-file-system "$1"
}

cleanup() {
    unmount "$work/system"
    remove "$work"
}
trap cleanup EXIT

echo "== Debian $release from $mirror: a fresh system in $work"
debootstrap --variant=minbase "$release" "$work/base" "$mirror" >"$work/debootstrap.log" 2>&1 || {
    tail -20 "$work/debootstrap.log" >&2
    exit 1
}
# A system's root is open to all its users (apt fetches as _apt), not private as mktemp makes it.
chmod 755 "$work" "$work/base"
# As the fresh system made it, so that apt there may write into it as its own folder.
cp -a "$work/base/$archives" "$work/archives"

status=0
for system in "${systems[@]}"; do
    root="$work/system"
    cp -a "$work/base" "$root"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    for point in "${mounts[@]}"; do
        mount --bind "/$point" "$root/$point"
    done
    mount --bind "$work/archives" "$root/$archives"
    # The project as a fresh clone has it, made by this machine's git: the fresh system has
    # nothing but what its commands install.
    git clone -q --no-local "$PWD" "$root/root/pelmaro"

    for command in $system; do
        echo "== Debian $release, fresh system: $command"
        if [ "$command" = scripts/play.sh ]; then
            /usr/bin/python3 -B tests/e2e/fresh_play.py "$root" || status=$?
        else
            chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin \
                ${CI:+CI="$CI"} ${PELMARO_REPROTEST:+PELMARO_REPROTEST="$PELMARO_REPROTEST"} \
                bash -c 'cd /root/pelmaro && "$0"' "$command" || status=$?
        fi
        [ $status -eq 0 ] || break
    done
    unmount "$root"
    remove "$root"
    [ $status -eq 0 ] || break
done

minutes=$(( (SECONDS - started) / 60 ))
seconds=$(( (SECONDS - started) % 60 ))
echo "== Debian $release, ${systems[*]}: $( [ $status -eq 0 ] && echo passed || echo "failed ($status)") in ${minutes} min ${seconds} s"
exit $status
