#!/usr/bin/env bash
# tarvik-cli.exe under Wine with code page 932: a header line that ends in 能
# (Shift-JIS 0x94 0x5C) draws its warning, the header is written all the same,
# and --strict turns the warning into exit status 1.
# usage: wine_cli_warnings.sh WINE-RUN TARVIK-CLI.EXE
set -euo pipefail
wine_run=$1
cli=$2
dir=$(mktemp -d "${TMPDIR:-/tmp}/tarvik-cli-wine.XXXXXX")
trap 'rm -rf "$dir"' EXIT
cd "$dir"
{ printf '\xff\xfe'; printf '// 能\r\nx[] = {\r\n};\r\n' | iconv -f UTF-8 -t UTF-16LE; } >n.h

status=0
"$wine_run" --locale ja_JP.UTF-8 "$cli" --strict n.h >out 2>err || status=$?
fail=0
if [ "$status" != 1 ]; then echo "exit status $status, expected 1"; fail=1; fi
expected='tarvik-cli: n.h:1: warning: written line ends in a double-byte character (bytes 0x94 0x5C) whose last byte is a backslash to a C compiler, so the next line is joined to it'
# Wine may add messages of its own on stderr; Windows ends lines with CR LF.
if [ "$(grep '^tarvik-cli' err | tr -d '\r' || true)" != "$expected" ]; then
    echo "stderr:"; cat err; fail=1
fi
if ! printf '// \x94\x5c\r\nconst unsigned char ROM_00[] PROGMEM = {\r\n};\r\n' | cmp - n_c.h; then
    fail=1
fi
exit $fail
