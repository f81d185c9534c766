#!/usr/bin/env bash
# tarvik-cli's man page: groff formats it without a warning, and as man shows
# it, it has the sections in their order, the synopsis that --help gives and
# every option --help lists. (man itself may drop groff's warnings.)
# usage: man_page_test.sh PATH/TO/tarvik-cli.1 PATH/TO/tarvik-cli
set -euo pipefail
page=$1 program=$2
failed=0
fail() { echo "FAIL: $*"; failed=1; }

warnings=$(groff -man -k -ww -z -Tutf8 "$page" 2>&1)
[ -z "$warnings" ] || fail "groff warns: $warnings"
shown=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page")

sections=$(sed -n 's/^\.SH "\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' "$page" | paste -sd,)
expected="NAME,SYNOPSIS,DESCRIPTION,OPTIONS,WARNINGS,EXIT STATUS,EXAMPLES,COPYRIGHT"
[ "$sections" = "$expected" ] || fail "sections '$sections', expected '$expected'"

# The text of one section as shown, without its heading.
section() { awk -v name="$1" '/^[A-Z]/ { inside = ($0 == name); next } inside' <<<"$shown"; }

# The forms of the usage, each on one line, as help2man reads them.
usage=$(LC_ALL=C.UTF-8 "$program" --help | sed -n '/^usage: /,/^$/p' |
        sed -e '/^   or: /{N;s/\n */ /}' -e 's/^usage: //' -e 's/^   or: //' -e '/^$/d')
# man fills the long form over two lines: compare the words.
synopsis=$(section SYNOPSIS | tr -s ' \n' '  ' | sed 's/^ //; s/ $//')
usage=$(tr -s ' \n' '  ' <<<"$usage" | sed 's/^ //; s/ $//')
[ "$synopsis" = "$usage" ] || fail "synopsis '$synopsis', --help says '$usage'"

options=$(LC_ALL=C.UTF-8 "$program" --help | sed -n 's/^  \(-[-a-zA-Z][^ ,]*\(, -[^ ]*\)\{0,1\}\).*/\1/p')
[ "$(wc -l <<<"$options")" -ge 6 ] || fail "found only these options in --help: $options"
while read -r option; do
    section OPTIONS | grep -q -- "^       $option\( \|$\)" || fail "option '$option' not in OPTIONS"
done <<<"$options"

for part in "EXIT STATUS:0 when every FILE was converted" \
            "WARNINGS:data record with 16 data bytes skipped" \
            "EXAMPLES:.DELETE_ON_ERROR:" "EXAMPLES:tarvik-cli -v --strict \"<saved file>\""; do
    section "${part%%:*}" | tr -s " " | grep -qF -- "${part#*:}" || fail "${part%%:*} lacks '${part#*:}'"
done

[ "$failed" -eq 0 ] || { echo "$shown"; exit 1; }
echo "sections: $sections; options: $(paste -sd' ' <<<"$options")"
