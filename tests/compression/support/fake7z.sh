#!/bin/bash
# A stand-in for the 7-Zip program that replays recorded output. It lives in
# a folder of the test's own (copied there as "vexna") and reads its script
# from files beside it; run N records its arguments (NUL-separated) in
# argv.N and its standard input in stdin.N.
dir="$(dirname "$0")"
n=$(( $(cat "$dir/count" 2>/dev/null || echo 0) + 1 ))
echo "$n" > "$dir/count"
printf '%s\0' "$@" > "$dir/argv.$n"
cat > "$dir/stdin.$n"
[ -f "$dir/sleep" ] && sleep "$(cat "$dir/sleep")"
[ -f "$dir/stdout" ] && cat "$dir/stdout"
[ -f "$dir/stderr" ] && cat "$dir/stderr" >&2
# A file stdout.N / stderr.N replaces the common one for run N.
[ -f "$dir/stdout.$n" ] && cat "$dir/stdout.$n"
[ -f "$dir/stderr.$n" ] && cat "$dir/stderr.$n" >&2
exit "$(cat "$dir/exitcode" 2>/dev/null || echo 0)"
