# Sourced by the scripts that make Debian systems: sets `mirror` to the Debian mirror that apt
# on this machine fetches its own release from (or PELMARO_MIRROR), so that no script names a
# download host and a machine without the internet uses the mirror it already has.
mirror=${PELMARO_MIRROR:-}
if [ -z "$mirror" ]; then
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    mirror=$(apt-get indextargets --no-release-info --format '$(REPO_URI)' \
        'Created-By: Packages' "Release: $codename" 'Component: main' 2>/dev/null | head -1)
fi
if [ -z "$mirror" ]; then
    echo "pelmaro: apt here uses no Debian mirror for its own release; name one in PELMARO_MIRROR" >&2
    exit 1
fi
