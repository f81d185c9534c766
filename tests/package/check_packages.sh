#!/usr/bin/env bash
# scripts/package run in two clean clones of HEAD at different paths must give
# byte-identical packages with exactly the expected contents, the deb without
# an error or warning from lintian; a clone with a change that is not committed
# must be refused, leaving dist/ as it was.
# Works from HEAD, so uncommitted changes of the work tree do not matter.
# usage: tests/package/check_packages.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/lib/setup.sh"  # stage
head=$(git -C "$root" rev-parse HEAD)
work=$(mktemp -d "${TMPDIR:-/tmp}/tarvik-packages.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# The two clones package at the same time: neither waits on the other's
# single-threaded steps (configuring, linking, the page's optimiser).
clones=("$work/one/tarvik" "$work/a/longer/path/to/tarvik")
packaging=()
for clone in "${clones[@]}"; do
    git clone -q --no-checkout "$root" "$clone"
    git -C "$clone" checkout -q --detach "$head"
    stage "package in ${clone#"$work"/}" "$clone/scripts/package" >"$clone.log" 2>&1 &
    packaging+=($!)
done
statuses=()
for i in "${!clones[@]}"; do
    status=0
    wait "${packaging[i]}" || status=$?
    statuses+=("$status")
done
for i in "${!clones[@]}"; do
    clone=${clones[i]}
    if [ "${statuses[i]}" -ne 0 ]; then
        tail -n 40 "$clone.log"
        echo "FAIL: scripts/package failed in $clone"
        exit 1
    fi
    tail -n 3 "$clone.log"
done
one=${clones[0]} two=${clones[1]}

version=$(sed -n 's/^project(tarvik VERSION \([0-9.]*\) .*/\1/p' "$one/CMakeLists.txt")
zip=tarvik-$version-win64.zip
deb=tarvik-cli_${version}_amd64.deb

# Reproducible: the same files, byte for byte.
for clone in "$one" "$two"; do
    listing=$(ls "$clone/dist" | paste -sd' ')
    [ "$listing" = "$zip $deb" ] || fail "$clone/dist holds '$listing', expected '$zip $deb'"
done
for package in "$zip" "$deb"; do
    cmp "$one/dist/$package" "$two/dist/$package" || fail "$package differs between the two clones"
done

# The zip: the two programs, stripped and needing only Windows' own DLLs, the
# page, the three texts (the README as the packages carry it), and the
# firmware.
members=$(unzip -Z1 "$one/dist/$zip" | paste -sd' ')
top=tarvik-$version-win64
fw=$top/firmware
expected="$top/CHANGELOG.txt $top/LICENSE.txt $top/README.txt $fw/ $fw/FLASHING.txt $fw/PROTOCOL.txt $fw/fv1_programmer/ $fw/fv1_programmer.hex $fw/fv1_programmer/fv1_programmer.ino $fw/fv1_programmer/fv1_protocol.h $fw/fv1_programmer/request_frames.h $top/tarvik-cli.exe $top/tarvik.exe $top/tarvik.html"
[ "$members" = "$expected" ] || fail "the zip holds '$members', expected '$expected'"
unzip -q "$one/dist/$zip" -d "$work/zip"
for text in LICENSE:LICENSE.txt CHANGELOG.md:CHANGELOG.txt; do
    cmp "$one/${text%:*}" "$work/zip/$top/${text#*:}" || fail "${text#*:} is not ${text%:*}"
done
# The packages' README: README.md without its blocks marked source only, and
# so without a word of what only a clone holds: no folder of the repository
# but firmware/, and of that only what the zip holds; no image.
cmake -DSOURCE="$one/README.md" -DOUTPUT="$work/README" -P "$one/packaging/package_readme.cmake"
readme=$work/zip/$top/README.txt
cmp "$work/README" "$readme" || fail "README.txt is not README.md without its source-only blocks"
cmp -s "$one/README.md" "$readme" && fail "README.txt is README.md with its source-only blocks"
folders=$(git -C "$one" ls-tree -d --name-only HEAD | grep -vx firmware | paste -sd'|')
named=$(grep -noE "(^|[^[:alnum:]_./~-])($folders|build|dist)/|<!--|\]\(" "$readme" || true)
[ -z "$named" ] || fail "README.txt names what the zip does not hold: $named"
for path in $(grep -oE '(^|[^[:alnum:]_./~-])firmware/[^` )"]*' "$readme" | sed 's/^[^f]//' | sort -u); do
    [ -e "$work/zip/$top/$path" ] || fail "README.txt names $path, which the zip does not hold"
done
for part in "## Programming the EEPROM" "### With tarvik-cli.exe under Wine" \
            '$ wine tarvik-cli.exe --flash COM9 bank.hex'; do
    grep -qxF -- "$part" "$readme" || fail "README.txt lacks '$part'"
done
windows_dlls=" ADVAPI32.dll COMCTL32.dll COMDLG32.dll GDI32.dll KERNEL32.dll msvcrt.dll ole32.dll SETUPAPI.dll SHELL32.dll USER32.dll VERSION.dll "
for program in tarvik.exe tarvik-cli.exe; do
    symbols=$(x86_64-w64-mingw32-nm "$work/zip/$top/$program" 2>&1 || true)
    [[ "$symbols" == *"no symbols"* ]] || fail "$program is not stripped"
    for dll in $(x86_64-w64-mingw32-objdump -p "$work/zip/$top/$program" | sed -n 's/^\tDLL Name: //p'); do
        [[ "$windows_dlls" == *" $dll "* ]] || fail "$program needs $dll"
    done
done

# The deb: tarvik-cli, its man page, the copyright, the changelog, the page
# and the firmware, and a Depends that is what dpkg-shlibdeps finds for the
# program.
files=$(dpkg-deb -c "$one/dist/$deb" | awk '{ print $1, $6 }' | paste -sd' ')
fw=./usr/share/tarvik/firmware
expected="drwxr-xr-x ./usr/ drwxr-xr-x ./usr/bin/ -rwxr-xr-x ./usr/bin/tarvik-cli drwxr-xr-x ./usr/share/ drwxr-xr-x ./usr/share/doc/ drwxr-xr-x ./usr/share/doc/tarvik-cli/ -rw-r--r-- ./usr/share/doc/tarvik-cli/README.gz -rw-r--r-- ./usr/share/doc/tarvik-cli/changelog.gz -rw-r--r-- ./usr/share/doc/tarvik-cli/copyright drwxr-xr-x ./usr/share/man/ drwxr-xr-x ./usr/share/man/man1/ -rw-r--r-- ./usr/share/man/man1/tarvik-cli.1.gz drwxr-xr-x ./usr/share/tarvik/ drwxr-xr-x $fw/ -rw-r--r-- $fw/FLASHING.txt -rw-r--r-- $fw/PROTOCOL.md drwxr-xr-x $fw/fv1_programmer/ -rw-r--r-- $fw/fv1_programmer.hex -rw-r--r-- $fw/fv1_programmer/fv1_programmer.ino -rw-r--r-- $fw/fv1_programmer/fv1_protocol.h -rw-r--r-- $fw/fv1_programmer/request_frames.h -rw-r--r-- ./usr/share/tarvik/tarvik.html"
[ "$files" = "$expected" ] || fail "the deb holds '$files', expected '$expected'"
maintainer="tarvik contributors <tarvik@users.noreply.github.com>"
for field in "Package:tarvik-cli" "Version:$version" "Architecture:amd64" \
             "Maintainer:$maintainer" "Section:electronics"; do
    value=$(dpkg-deb -f "$one/dist/$deb" "${field%%:*}")
    [ "$value" = "${field#*:}" ] || fail "${field%%:*} is '$value', expected '${field#*:}'"
done
description=$(dpkg-deb -f "$one/dist/$deb" Description)
for part in "bank mode (--bank)" --flash --read --show --diff --list --install-programmer \
            --simulate player "Web Serial" /usr/share/tarvik/firmware/; do
    grep -qF -- "$part" <<<"$description" || fail "the Description does not name $part"
done
# lintian, as Debian runs it on its own packages: no error and no warning.
if ! report=$(lintian --fail-on error,warning "$one/dist/$deb" 2>&1); then
    fail "lintian finds errors or warnings:
$report"
fi
dpkg-deb -x "$one/dist/$deb" "$work/deb"
program=$work/deb/usr/bin/tarvik-cli
depends=$(dpkg-deb -f "$one/dist/$deb" Depends)
mkdir -p "$work/shlibdeps/debian" && touch "$work/shlibdeps/debian/control"
computed=$(cd "$work/shlibdeps" && dpkg-shlibdeps -O "$program" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')
[[ -n "$depends" && "$depends" == "$computed" ]] ||
    fail "Depends is '$depends', dpkg-shlibdeps finds '$computed'"
[ "$("$program" --version)" = "tarvik-cli $version" ] || fail "tarvik-cli --version: $("$program" --version)"
readelf -S "$program" | grep -q '\.symtab' && fail "tarvik-cli is not stripped"
cmp "$one/LICENSE" "$work/deb/usr/share/doc/tarvik-cli/copyright" || fail "copyright is not LICENSE"
gzip -dc "$work/deb/usr/share/doc/tarvik-cli/README.gz" | cmp - "$readme" ||
    fail "the deb's README.gz is not the zip's README.txt"
# The changelog: the package's version first, in the maintainer's name, and
# every release of CHANGELOG.md after it; an entry of changes not yet released
# is dated by the commit, not by the build.
gzip -dc "$work/deb/usr/share/doc/tarvik-cli/changelog.gz" >"$work/changelog"
entry() { dpkg-parsechangelog -l "$work/changelog" -S "$1"; }
[ "$(entry Version)" = "$version" ] || fail "the changelog begins with version $(entry Version)"
[ "$(entry Maintainer)" = "$maintainer" ] || fail "the changelog's maintainer is $(entry Maintainer)"
if [ "$(entry Distribution)" = UNRELEASED ]; then
    commit_date=$(LC_ALL=C date -u -R -d "@$(git -C "$one" log -1 --format=%ct)")
    [ "$(entry Date)" = "$commit_date" ] || fail "the changelog's first entry is dated $(entry Date), not $commit_date"
fi
releases=$(sed -n 's/^## \[\([0-9][^]]*\)\] - .*/\1/p' "$one/CHANGELOG.md" | paste -sd' ')
entries=$(dpkg-parsechangelog -l "$work/changelog" --format rfc822 --all | sed -n 's/^Version: //p' | paste -sd' ')
[[ "$entries" == "$releases" || "$entries" == "$version $releases" ]] ||
    fail "the changelog's entries are '$entries', CHANGELOG.md's releases '$releases'"
gzip -dc "$work/deb/usr/share/man/man1/tarvik-cli.1.gz" >"$work/tarvik-cli.1"
"$root/tests/man/man_page_test.sh" "$work/tarvik-cli.1" "$program" || fail "the man page in the deb"
date=$(LC_ALL=C date -u -d "@$(git -C "$one" log -1 --format=%ct)" '+%B %Y')
grep -q "^\.TH TARVIK-CLI \"1\" \"$date\" \"tarvik-cli $version\"" "$work/tarvik-cli.1" ||
    fail "the man page is not dated $date, the month of the commit: $(grep '^\.TH' "$work/tarvik-cli.1")"

# The page: the one release-web built, the same in both packages, one file
# within its size.
page=$one/build/release-web/tarvik.html
cmp "$page" "$work/zip/$top/tarvik.html" || fail "the zip's tarvik.html is not the one built"
cmp "$page" "$work/deb/usr/share/tarvik/tarvik.html" || fail "the deb's tarvik.html is not the one built"
cmp "$page" "$two/build/release-web/tarvik.html" || fail "tarvik.html differs between the two clones"
size=$(stat -c %s "$page")
[ "$size" -le $((512 * 1024)) ] || fail "tarvik.html is $size bytes, more than 512 KB"
grep -q 'data-ready' "$page" || fail "tarvik.html is not the page"

# The firmware: one hex in both packages, built from the sketch beside it,
# which is the repository's, and the avrdude command that flashes it.
zfw=$work/zip/$top/firmware dfw=$work/deb/usr/share/tarvik/firmware
cmp "$zfw/fv1_programmer.hex" "$dfw/fv1_programmer.hex" || fail "the two packages hold different firmware"
grep -q '^:00000001FF' "$dfw/fv1_programmer.hex" || fail "fv1_programmer.hex is no Intel HEX"
for source in fv1_programmer/fv1_programmer.ino fv1_programmer/fv1_protocol.h \
              fv1_programmer/request_frames.h FLASHING.txt; do
    cmp "$one/firmware/$source" "$dfw/$source" || fail "the deb's $source is not the repository's"
    cmp "$one/firmware/$source" "$zfw/$source" || fail "the zip's $source is not the repository's"
done
cmp "$one/firmware/PROTOCOL.md" "$dfw/PROTOCOL.md" || fail "the deb's PROTOCOL.md"
cmp "$one/firmware/PROTOCOL.md" "$zfw/PROTOCOL.txt" || fail "the zip's PROTOCOL.txt"
grep -qxF '    avrdude -p m328p -c arduino -P PORT -b 115200 -U flash:w:fv1_programmer.hex:i' \
    "$dfw/FLASHING.txt" || fail "FLASHING.txt lacks the avrdude command"
# Where FLASHING.txt sends its reader for the rest, the README is.
for readme_in in "README.txt beside this folder in the zip:$zfw/../README.txt" \
                 "/usr/share/doc/tarvik-cli/README.gz:$work/deb/usr/share/doc/tarvik-cli/README.gz"; do
    tr -s ' \n' '  ' <"$dfw/FLASHING.txt" | grep -qF "${readme_in%%:*}" ||
        fail "FLASHING.txt does not name ${readme_in%%:*}"
    [ -f "${readme_in#*:}" ] || fail "FLASHING.txt names ${readme_in%%:*}, which is missing"
done

# A change that is not committed: refused before anything is built or written.
echo "a change" >>"$one/README.md"
before=$(sha256sum "$one"/dist/*)
if "$one/scripts/package" >"$work/refused.out" 2>"$work/refused.err"; then
    fail "scripts/package made packages from a work tree with changes"
fi
grep -q "^scripts/package: the work tree has changes that are not committed:$" "$work/refused.err" ||
    fail "no message about the changes: $(cat "$work/refused.err")"
[ ! -s "$work/refused.out" ] || fail "refusing, it wrote: $(cat "$work/refused.out")"
[ "$(sha256sum "$one"/dist/*)" = "$before" ] || fail "refusing, it changed dist/"

[ "$failed" -eq 0 ] || exit 1
echo "Packages of $(git -C "$one" log -1 --format=%h) are the same from both clones:"
(cd "$one/dist" && sha256sum "$zip" "$deb" && ls -l "$zip" "$deb" | awk '{ print $5, $9 }')
