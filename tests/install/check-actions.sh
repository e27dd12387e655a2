#!/bin/bash
# Runs the installed .desktop file's entries the way a launcher or file manager
# does and checks that each request reaches a running Vexna instance:
#   "Extract Here" and "Extract to Desktop" (the action's Exec line with %F)
#   extract the archive; a document opened through the desktop entry (gio
#   launch, which uses D-Bus activation for a DBusActivatable entry) is
#   extracted when the double-click action says so; "Extract to..." (last, as
#   its folder panel holds up the queue) leaves a job waiting for its folder.
#
#   check-actions.sh <installed .desktop file> <work dir> [<DESTDIR>]
#
# With a DESTDIR, program paths in the file are looked up under it. Needs a
# session bus on which no Vexna instance runs yet; starts and stops its own.
set -euo pipefail
desktop=$1
work=$2
root=${3:-}
bundle_id=$(basename "$desktop" .desktop)
object_path=/$(echo "$bundle_id" | tr . /)

fail() { echo "FAIL: $*" >&2; exit 1; }

# The value of a key in a group of the desktop file.
key() { # group key
    awk -v group="[$1]" -v key="$2" '
        /^\[/ { in_group = ($0 == group); next }
        in_group && index($0, key "=") == 1 { print substr($0, length(key) + 2); exit }' "$desktop"
}
has_owner() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner "string:$bundle_id" 2>/dev/null | grep -q "boolean true"
}
wait_for() { # seconds, command...
    local limit=$(( $1 * 10 )); shift
    for _ in $(seq "$limit"); do "$@" && return 0; sleep 0.1; done
    return 1
}
found() { [ -n "$(find "$@" -print -quit 2>/dev/null)" ]; }
running_extractions() {
    dbus-send --session --print-reply --dest="$bundle_id" "$object_path" \
        org.freedesktop.DBus.Properties.Get string:org.vexna.Application \
        string:hasRunningExtractions 2>/dev/null | grep -q "boolean true"
}

has_owner && fail "a Vexna instance already runs on this bus"

rm -rf "$work"
mkdir -p "$work"/{config/vexna,data,cache,Desktop,content/Photos,here,there,opened,chosen}
# The instance's own settings and Desktop, away from the user's.
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
printf 'XDG_DESKTOP_DIR="%s"\n' "$work/Desktop" >"$XDG_CONFIG_HOME/user-dirs.dirs"
# Documents opened with the application are extracted, not browsed.
printf '[General]\nactionWhenDoubleClick=1\n' >"$XDG_CONFIG_HOME/vexna/vexna.conf"
export QT_QPA_PLATFORM=offscreen

# An archive with two top-level items: extraction makes a folder named after it.
printf 'one\n' >"$work/content/one.txt"
printf 'two\n' >"$work/content/Photos/two.txt"
sevenzip=$(command -v 7zz || echo /usr/bin/7zz)
for folder in here there opened chosen; do
    (cd "$work/content" && "$sevenzip" a -tzip "$work/$folder/Sample.zip" one.txt Photos >/dev/null)
done

# Splits an Exec line into words, expands %F into the given files (nothing
# else of the line comes from outside) and relocates the program into DESTDIR.
run_exec() { # exec-line file...
    local line=$1; shift
    local -a words command=()
    read -r -a words <<<"$line"
    for word in "${words[@]}"; do
        case "$word" in
            %F|%U) command+=("$@") ;;
            %*) ;;
            *) command+=("$word") ;;
        esac
    done
    command[0]="$root${command[0]}"
    timeout 20 "${command[@]}"
}

echo "-- starting the instance: $(key 'Desktop Entry' Exec)"
main_exec=$(key 'Desktop Entry' Exec)
read -r -a main_words <<<"$main_exec"
"$root${main_words[0]}" >"$work/instance.log" 2>&1 &
instance=$!
trap 'kill $instance 2>/dev/null || true' EXIT
wait_for 20 has_owner || { cat "$work/instance.log"; fail "the instance did not take $bundle_id"; }

echo "-- Extract Here"
run_exec "$(key 'Desktop Action extract-here' Exec)" "$work/here/Sample.zip" \
    || fail "the Extract Here command did not hand its request over and end"
wait_for 30 found "$work/here/Sample/Photos/two.txt" \
    || { ls -R "$work/here"; cat "$work/instance.log"; fail "Extract Here did not extract beside the archive"; }
[ "$(cat "$work/here/Sample/one.txt")" = one ] || fail "Extract Here wrote wrong contents"

echo "-- Extract to Desktop"
run_exec "$(key 'Desktop Action extract-to-desktop' Exec)" "$work/there/Sample.zip" \
    || fail "the Extract to Desktop command did not hand its request over and end"
wait_for 30 found "$work/Desktop/Sample/Photos/two.txt" \
    || { ls -R "$work/Desktop"; cat "$work/instance.log"; fail "Extract to Desktop did not extract to the Desktop"; }

if command -v gio >/dev/null && gio help launch >/dev/null 2>&1 && [ -z "$root" ]; then
    echo "-- opening a document through the desktop entry (D-Bus Open)"
    gio launch "$desktop" "$work/opened/Sample.zip" || fail "gio launch failed"
    wait_for 30 found "$work/opened/Sample/Photos/two.txt" \
        || { ls -R "$work/opened"; cat "$work/instance.log"; fail "the opened document was not extracted"; }
fi


echo "-- Extract to..."
run_exec "$(key 'Desktop Action extract-to' Exec)" "$work/chosen/Sample.zip" \
    || fail "the Extract to... command did not hand its request over and end"
# The job now waits for the user to pick its folder.
wait_for 20 running_extractions || fail "Extract to... created no extraction job in the instance"

kill -0 "$instance" || fail "the instance ended"
kill "$instance"
echo "the desktop entries reach the running instance"
