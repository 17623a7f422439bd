#!/bin/sh
# Installs the Debian packages of tools/debian-packages.txt that are missing; does nothing when
# every one is there.
set -eu
here=$(dirname "$0")
missing=""
for pkg in $(grep -v '^#' "$here/debian-packages.txt"); do
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    case "$status" in
        *"install ok installed"*) ;;
        *) missing="$missing $pkg" ;;
    esac
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    sudo=""
elif command -v sudo >/dev/null 2>&1; then
    sudo="sudo"
else
    echo "Missing packages:$missing" >&2
    echo "Install them as root (apt-get install$missing)." >&2
    exit 1
fi
echo "Installing:$missing"
# Another program (an update, another install) may hold the package manager's lock: say so and
# wait for it, up to ten minutes, instead of failing at once.
lock=/var/lib/dpkg/lock-frontend
if command -v fuser >/dev/null 2>&1 && $sudo fuser "$lock" >/dev/null 2>&1; then
    echo "Waiting for the package manager, which another program is using ($lock)..." >&2
fi
wait="-o DPkg::Lock::Timeout=600"
# shellcheck disable=SC2086
$sudo env DEBIAN_FRONTEND=noninteractive apt-get $wait update -q
# shellcheck disable=SC2086
$sudo env DEBIAN_FRONTEND=noninteractive apt-get $wait install -y -q --no-install-recommends $missing
