#!/bin/bash
# Builds the .deb with CPack, installs it with apt-get, starts the installed
# vexna (directly and by D-Bus activation), checks that the installed
# .desktop actions reach the running instance, and removes the package again.
#
#   check-package.sh <build dir> <bundle id> <work dir>
#
# Exit status 77 (skipped) when the machine cannot install packages or when a
# vexna package is already installed (it is not ours to replace).
set -euo pipefail
build=$1
bundle_id=$2
work=$3
object_path=/$(echo "$bundle_id" | tr . /)

# A private session bus for what this test starts, so the instance and any
# activation stay out of the bus the other tests share.
# Whatever that bus starts (the keyring daemon) keeps to the work folder.
if [ -z "${VEXNA_PACKAGE_TEST_BUS:-}" ]; then
    export VEXNA_PACKAGE_TEST_BUS=1
    rm -rf "$work"
    mkdir -p "$work/session"/{config,data,cache,runtime}
    chmod 700 "$work/session/runtime"
    export XDG_CONFIG_HOME="$work/session/config" XDG_DATA_HOME="$work/session/data" \
           XDG_CACHE_HOME="$work/session/cache" XDG_RUNTIME_DIR="$work/session/runtime"
    exec dbus-run-session -- "$0" "$@"
fi

if [ "$(id -u)" -eq 0 ]; then
    SUDO=()
elif sudo -n true 2>/dev/null; then
    SUDO=(sudo -n)
else
    echo "SKIP: installing a package needs root or password-less sudo"
    exit 77
fi
if dpkg-query -W -f='${Status}' vexna 2>/dev/null | grep -q "ok installed"; then
    echo "SKIP: a vexna package is already installed on this machine; it is left alone"
    exit 77
fi

# Two test runs on one machine must not install and remove under each other.
exec 9>/tmp/vexna-package-test.lock
flock -w 600 9

mkdir -p "$work/files"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    if dpkg-query -W -f='${Status}' vexna 2>/dev/null | grep -q "ok installed"; then
        "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq \
            -o DPkg::Lock::Timeout=300 vexna >/dev/null 2>&1 || true
    fi
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

echo "== building the package"
(cd "$build" && cpack -G DEB -B "$work/cpack" >"$work/cpack.log" 2>&1) || {
    cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/cpack/vexna_*.deb 2>/dev/null | head -n1)
[ -n "$deb" ] || fail "cpack wrote no vexna_*.deb"
echo "package: $(basename "$deb")"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for dep in 7zip libarchive13 libqt6core6 libqt6widgets6 libqt6dbus6 libqt6keychain1 \
           libminizip1 libicu72 qt6-qpa-plugins; do
    echo "$depends" | grep -Eq "(^|, )$dep( |,|$)" || fail "Depends lacks $dep"
done
dpkg-deb -c "$deb" >"$work/contents.txt"
grep -q " \./usr/bin/vexna$" "$work/contents.txt" || fail "the package has no /usr/bin/vexna"

echo "== installing"
cp "$deb" "$work/files/"
(cd "$work/files" && "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
    --no-install-recommends -o DPkg::Lock::Timeout=300 "./$(basename "$deb")") \
    >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get install failed"; }

for f in /usr/bin/vexna /usr/share/vexna/vexna /usr/share/vexna/translations/vexna_de.qm \
         "/usr/share/applications/$bundle_id.desktop" "/usr/share/dbus-1/services/$bundle_id.service" \
         "/usr/share/metainfo/$bundle_id.metainfo.xml" \
         "/usr/share/icons/hicolor/scalable/apps/$bundle_id.svg"; do
    [ -e "$f" ] || fail "$f is missing after installing the package"
done
/usr/share/vexna/vexna i >/dev/null || fail "the resources folder's 7-Zip link does not run"

has_owner() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner "string:$bundle_id" 2>/dev/null | grep -q "boolean true"
}
wait_for() { # seconds, command...
    local limit=$(( $1 * 10 )); shift
    for _ in $(seq "$limit"); do "$@" && return 0; sleep 0.1; done
    return 1
}
not() { ! "$@"; }

export QT_QPA_PLATFORM=offscreen
# Programs the bus starts inherit its environment, not ours.
dbus-send --session --type=method_call --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.UpdateActivationEnvironment \
    "dict:string:string:QT_QPA_PLATFORM,offscreen,XDG_CONFIG_HOME,$work/config,XDG_DATA_HOME,$work/data,XDG_CACHE_HOME,$work/cache"
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"

echo "== starting the installed vexna"
/usr/bin/vexna >"$work/vexna.log" 2>&1 &
pid=$!
pids+=("$pid")
wait_for 20 has_owner || { cat "$work/vexna.log"; fail "vexna did not take the bus name $bundle_id"; }
kill -0 "$pid" 2>/dev/null || { cat "$work/vexna.log"; fail "vexna exited"; }
kill "$pid"
wait "$pid" 2>/dev/null || true
wait_for 10 not has_owner || fail "the bus name stayed owned after vexna ended"

echo "== D-Bus activation through the installed service file"
# Any call to the name makes the bus start the service; the reply does not matter.
dbus-send --session --print-reply --dest="$bundle_id" "$object_path" org.freedesktop.DBus.Peer.Ping \
    >/dev/null 2>&1 || true
wait_for 20 has_owner || fail "activation did not start vexna"
activated=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.GetConnectionUnixProcessID "string:$bundle_id" | awk '/uint32/ {print $2}')
pids+=("$activated")
[ "$(readlink "/proc/$activated/exe")" = /usr/bin/vexna ] || fail "the bus started $(readlink "/proc/$activated/exe")"

kill "$activated" 2>/dev/null || true
wait_for 10 not has_owner || fail "the activated vexna did not end"

echo "== the installed .desktop entries reach a running instance"
"$(dirname "$0")/check-actions.sh" "/usr/share/applications/$bundle_id.desktop" "$work/actions" \
    || fail "the .desktop entries did not reach the running instance"

echo "== removing"
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq -o DPkg::Lock::Timeout=300 vexna \
    >"$work/apt-remove.log" 2>&1 || { cat "$work/apt-remove.log"; fail "apt-get purge failed"; }
for f in /usr/bin/vexna /usr/share/vexna "/usr/share/applications/$bundle_id.desktop"; do
    [ ! -e "$f" ] || fail "$f is still there after removing the package"
done
rm -rf "$work"
echo "package installed, started, activated and removed"
