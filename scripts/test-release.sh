#!/usr/bin/env bash
# Runs scripts/test.sh on a fresh Debian system of another release, as a new player or
# packager there would meet the project: a minimal system made with debootstrap in a temporary
# folder, this checkout cloned into it (its committed history: what CI would test), every
# package installed by the project's own scripts, and the whole folder removed afterwards.
#   scripts/test-release.sh trixie                     - Debian 13
#   scripts/test-release.sh bookworm                   - Debian 12, from nothing
#   scripts/test-release.sh trixie scripts/package.sh  - another of the README's commands there
# Needs root (debootstrap, chroot, bind mounts) and Debian's package registry.
set -euo pipefail
cd "$(dirname "$0")/.."

release=${1:?usage: $0 RELEASE [COMMAND] (for example trixie or bookworm)}
command=${2:-scripts/test.sh}
mirror=${PELMARO_MIRROR:-http://deb.debian.org/debian}
started=$SECONDS

if [ "$(id -u)" -ne 0 ]; then
    echo "pelmaro: $0 makes a Debian system with debootstrap and chroot: run it as root" >&2
    exit 1
fi
if ! command -v debootstrap >/dev/null 2>&1; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap \
        >/dev/null || { apt-get update -qq && DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends debootstrap >/dev/null; }
fi

root=$(mktemp -d "${TMPDIR:-/var/tmp}/pelmaro-$release.XXXXXX")
# A system's root is open to all its users (apt fetches as _apt), not private as mktemp makes it.
chmod 755 "$root"
mounts=(proc sys dev dev/pts dev/shm)

cleanup() {
    local point
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
        point="$root/${mounts[i]}"
        if mountpoint -q "$point"; then
            umount "$point" 2>/dev/null || umount -l "$point"
        fi
    done
    # Never follow a mount that is still there into the host's own folders.
    if ! findmnt -rn -o TARGET | grep -q "^$root/"; then
        rm -rf --one-file-system "$root"
    else
        echo "pelmaro: $root still has mounts; left in place" >&2
    fi
}
trap cleanup EXIT

echo "== Debian $release: a fresh system in $root"
debootstrap --variant=minbase "$release" "$root" "$mirror" >"$root.debootstrap.log" 2>&1 || {
    tail -20 "$root.debootstrap.log" >&2
    rm -f "$root.debootstrap.log"
    exit 1
}
rm -f "$root.debootstrap.log"
cp /etc/resolv.conf "$root/etc/resolv.conf"
for point in "${mounts[@]}"; do
    mount --bind "/$point" "$root/$point"
done

# The project as a fresh clone has it; git comes in with it, as it does for anyone who clones.
chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
    sh -c 'apt-get update -qq && apt-get install -y -qq --no-install-recommends git ca-certificates >/dev/null'
git clone -q --no-local "$PWD" "$root/root/pelmaro"

status=0
chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin \
    ${CI:+CI="$CI"} bash -c 'cd /root/pelmaro && "$0"' "$command" || status=$?

minutes=$(( (SECONDS - started) / 60 ))
seconds=$(( (SECONDS - started) % 60 ))
echo "== Debian $release, $command: $( [ $status -eq 0 ] && echo passed || echo "failed ($status)") in ${minutes} min ${seconds} s"
exit $status
