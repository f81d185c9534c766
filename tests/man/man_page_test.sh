#!/usr/bin/env bash
# tarvik-cli's man page: groff formats it without a warning, and as man shows
# it, it has the sections in their order, the synopsis that --help gives, every
# warning kind --help lists as an item of its own, and every option --help
# lists as one entry holding the whole of what --help says of it. (man itself
# may drop groff's warnings.)
# usage: man_page_test.sh PATH/TO/tarvik-cli.1 PATH/TO/tarvik-cli
set -euo pipefail
page=$1 program=$2
failed=0
fail() { echo "FAIL: $*"; failed=1; }

warnings=$(groff -man -k -ww -z -Tutf8 "$page" 2>&1)
[ -z "$warnings" ] || fail "groff warns: $warnings"
# Without hyphenation and justification, so that its words compare with --help's.
shown=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --no-hyphenation --no-justification -l "$page")
help=$(LC_ALL=C.UTF-8 "$program" --help)
# Text with its runs of blanks and line ends as single spaces.
squeeze() { tr -s ' \n' '  ' | sed 's/^ //; s/ $//'; }

sections=$(sed -n 's/^\.SH "\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' "$page" | paste -sd,)
expected="NAME,SYNOPSIS,DESCRIPTION,OPTIONS,WARNINGS,EXIT STATUS,FILES,EXAMPLES,COPYRIGHT"
[ "$sections" = "$expected" ] || fail "sections '$sections', expected '$expected'"

# The text of one section as shown, without its heading.
section() { awk -v name="$1" '/^[A-Z]/ { inside = ($0 == name); next } inside' <<<"$shown"; }

# The forms of the usage, each on one line, as help2man reads them.
usage=$(sed -n '/^usage: /,/^$/p' <<<"$help" |
        sed -e ':a' -e '/^   or: /{$!N;s/\n \{10,\}\([^ ]\)/ \1/;ta;P;D}' |
        sed -e 's/^usage: //' -e 's/^   or: //' -e '/^$/d')
# man fills the long form over two lines: compare the words.
synopsis=$(section SYNOPSIS | squeeze)
usage=$(squeeze <<<"$usage")
[ "$synopsis" = "$usage" ] || fail "synopsis '$synopsis', --help says '$usage'"

# Every warning kind is an item of its own: a line "- SUMMARY" whose
# continuation lines stand under the summary's first word, in --help's order.
summaries=$(sed -n 's/^  - \{1,\}//p' <<<"$help")
[ "$(wc -l <<<"$summaries")" -ge 10 ] || fail "found only these warning kinds in --help: $summaries"
items=$(section DESCRIPTION | awk '
    match($0, /^ +- +/) { if (item != "") print item; item = substr($0, RLENGTH + 1); column = RLENGTH; next }
    item != "" && match($0, /^ +[^ ]/) && RLENGTH == column + 1 { item = item " " substr($0, RLENGTH); next }
    item != "" { print item; item = "" }
    END { if (item != "") print item }')
[ "$items" = "$summaries" ] || fail "the warning kinds are not one item each; the items are:
$items"

# Every option is one entry: its tag, then, in one paragraph under it, all that
# --help says of it. --help gives "  TAG  DESCRIPTION" and continuation lines.
entries=$(awk '
    /^options:$/ { inside = 1; next }
    !inside { next }
    /^$/ { exit }
    /^  -/ { if (entry != "") print entry; sub(/^  /, ""); gap = index($0, "  ")
             entry = substr($0, 1, gap - 1) "\t" substr($0, gap); next }
    { entry = entry " " $0 }
    END { if (entry != "") print entry }' <<<"$help")
[ "$(wc -l <<<"$entries")" -ge 6 ] || fail "found only these options in --help: $entries"
options=()
while IFS=$'\t' read -r option described; do
    options+=("$option")
    described=$(squeeze <<<"$described")
    on_page=$(section OPTIONS | awk -v tag="       $option" '
        !found && (index($0, tag " ") == 1 || $0 == tag) { found = 1; print substr($0, length(tag) + 1); next }
        found == 1 && /^        +[^ ]/ { print; next }
        found == 1 { found = 2 }  # read on to the end: the writer before it must not lose its pipe
        END { if (!found) print "(no such entry)" }' | squeeze)
    [ "$on_page" = "$described" ] || fail "option '$option' is not one entry: the page gives '$on_page' under it, --help '$described'"
done <<<"$entries"

for part in "EXIT STATUS:0 when every FILE was converted" \
            "WARNINGS:data record with 16 data bytes skipped" \
            "EXAMPLES:.DELETE_ON_ERROR:" "EXAMPLES:tarvik-cli -v --strict \"<saved file>\"" \
            "EXAMPLES:$ tarvik-cli --flash auto bank.hex" \
            "EXAMPLES:$ tarvik-cli --read /dev/ttyACM0 backup.bin" \
            "EXAMPLES:$ tarvik-cli --install-programmer auto" \
            "FILES:/usr/share/tarvik/firmware/" "FILES:The firmware that --flash and --read talk to" \
            "FILES:Serial (Chrome, Edge, Opera)" \
            "FILES:a player that runs each program as --simulate does" \
            "EXAMPLES:$ tarvik-cli --list --from 3 pedal.bin"; do
    section "${part%%:*}" | tr -s " \n" "  " | grep -qF -- "${part#*:}" || fail "${part%%:*} lacks '${part#*:}'"
done

[ "$failed" -eq 0 ] || { echo "$shown"; exit 1; }
echo "sections: $sections; $(wc -l <<<"$items") warning kinds; options: ${options[*]}"
