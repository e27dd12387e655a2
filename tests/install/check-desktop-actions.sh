#!/bin/bash
# Installs the build into a temporary DESTDIR and runs check-actions.sh on the
# installed .desktop file, on a private session bus.
#
#   check-desktop-actions.sh <build dir> <bundle id> <work dir>
set -euo pipefail
build=$1
bundle_id=$2
work=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work"
DESTDIR="$work/root" cmake --install "$build" >"$work/install.log" 2>&1 \
    || { cat "$work/install.log"; exit 1; }
prefix=$(cmake -L -N "$build" 2>/dev/null | sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p')
desktop="$work/root$prefix/share/applications/$bundle_id.desktop"
[ -f "$desktop" ] || { echo "FAIL: $desktop was not installed" >&2; exit 1; }
# Whatever the bus starts (the keyring daemon) keeps to the work folder too.
mkdir -p "$work/session"/{config,data,cache,runtime}
chmod 700 "$work/session/runtime"
XDG_CONFIG_HOME="$work/session/config" XDG_DATA_HOME="$work/session/data" \
XDG_CACHE_HOME="$work/session/cache" XDG_RUNTIME_DIR="$work/session/runtime" \
    dbus-run-session -- "$here/check-actions.sh" "$desktop" "$work/actions" "$work/root"
rm -rf "$work"
