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
dbus-run-session -- "$here/check-actions.sh" "$desktop" "$work/actions" "$work/root"
rm -rf "$work"
