#!/usr/bin/env bash
# tarvik-cli.exe under Wine with code page 932: a header line that ends in 能
# (Shift-JIS 0x94 0x5C) draws its warning, in Japanese and in Shift-JIS as the
# user's language and code page ask, the header is written all the same, and
# --strict turns the warning into exit status 1.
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
expected='tarvik-cli: n.h:1: 警告: 書き出した行が2バイト文字（バイト0x94 0x5C）で終わっています。最後のバイトはCコンパイラにはバックスラッシュなので、次の行がこの行につながります'
# Wine may add messages of its own on stderr; Windows ends lines with CR LF.
if [ "$(grep -a '^tarvik-cli' err | tr -d '\r' | iconv -f CP932 -t UTF-8 || true)" != "$expected" ]; then
    echo "stderr:"; cat err; fail=1
fi
if ! printf '// \x94\x5c\r\nconst unsigned char ROM_00[] PROGMEM = {\r\n};\r\n' | cmp - n_c.h; then
    fail=1
fi
exit $fail
