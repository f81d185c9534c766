#!/usr/bin/env bash
# tarvik-cli.exe under Wine expands "*" and "?" in its arguments as Windows
# programs do, since Windows shells leave them to the program; a pattern that
# matches nothing stays as it is and is not found. The messages are English in
# an English locale.
# usage: wine_cli_wildcards.sh WINE-RUN TARVIK-CLI.EXE
set -euo pipefail
wine_run=$1
cli=$2
dir=$(mktemp -d "${TMPDIR:-/tmp}/tarvik-cli-wine.XXXXXX")
trap 'rm -rf "$dir"' EXIT
cd "$dir"
printf ':0400000001020304F2\n:00000001FF\n' >a.hex
printf ':0400000001020304F2\n:00000001FF\n' >b.hex
printf ':0400000001020304F2\n:00000001FF\n' >c.txt

status=0
"$wine_run" --locale C.UTF-8 "$cli" '*.hex' 'z*.hex' 'a?hex' >out 2>err || status=$?
fail=0
if [ "$status" != 1 ]; then echo "exit status $status, expected 1"; fail=1; fi
if [ "$(ls | tr '\n' ' ')" != "a.h a.hex b.h b.hex c.txt err out " ]; then
    echo "files: $(ls | tr '\n' ' ')"; fail=1
fi
# Wine may add messages of its own on stderr; Windows ends lines with CR LF.
messages=$(grep -a '^tarvik-cli' err | tr -d '\r' | sed 's/ (.*)$//' || true)
expected='tarvik-cli: z*.hex: failed to read the file'
if [ "$messages" != "$expected" ]; then echo "stderr:"; cat err; fail=1; fi
exit $fail
