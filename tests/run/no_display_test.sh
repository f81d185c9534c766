#!/usr/bin/env bash
# scripts/run without an X display: a clear message on stderr, nothing on
# stdout, a non-zero exit, and nothing installed or built first.
# usage: no_display_test.sh PATH/TO/scripts/run
set -uo pipefail
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
env -u DISPLAY timeout 30 "$1" >"$out" 2>"$err"
status=$?
fail() { echo "FAIL: $*"; echo "stdout:"; cat "$out"; echo "stderr:"; cat "$err"; exit 1; }
[ "$status" -ne 0 ] || fail "exit status 0"
[ "$status" -ne 124 ] || fail "timed out"
[ ! -s "$out" ] || fail "wrote to stdout"
grep -q "^scripts/run: no X display: DISPLAY is not set.$" "$err" || fail "no message about the display"
echo "exit status $status; stderr: $(head -n1 "$err")"
