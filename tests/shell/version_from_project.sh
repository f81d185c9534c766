#!/usr/bin/env bash
# The version is written once, in project(VERSION) of CMakeLists.txt. A copy of
# the sources in which only that line names another version, configured for
# Windows, must give that version, and nothing of the real one, to tarvik.exe's
# version block (numbers and strings) and manifest as windres compiled them, to
# the text tarvik-cli prints for --version, and to the packages' names. Builds
# only the resources and the objects that hold --version's text.
# usage: version_from_project.sh SOURCE_DIR TOOLCHAIN_FILE
set -euo pipefail
source_dir=$1 toolchain=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/tarvik-version.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

version=7.6.5.43 numbers="7, 6, 5, 43"
real=$(sed -n 's/^project(tarvik VERSION \([0-9.]*\) .*/\1/p' "$source_dir/CMakeLists.txt")
[ -n "$real" ] && [ "$real" != "$version" ] || { echo "FAIL: no project(tarvik VERSION ...) line"; exit 1; }

mkdir "$work/src"
tar -C "$source_dir" --exclude=./build --exclude=./dist --exclude=./.git -cf - . | tar -C "$work/src" -xf -
sed -i "s/^project(tarvik VERSION $real /project(tarvik VERSION $version /" "$work/src/CMakeLists.txt"
diff "$source_dir/CMakeLists.txt" "$work/src/CMakeLists.txt" >/dev/null && { echo "FAIL: the version was not changed"; exit 1; }

if ! cmake -S "$work/src" -B "$work/build" -G Ninja --toolchain "$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DTARVIK_BUILD_TESTS=OFF >"$work/configure.log" 2>&1; then
    cat "$work/configure.log"; echo "FAIL: configuring the copy"; exit 1
fi
# The objects that hold --version's text: those of the sources that use it.
version_objects=()
for source in $(grep -l TARVIK_VERSION_U16 "$work"/src/cli/*.cpp); do
    version_objects+=("cli/CMakeFiles/tarvik_cli_lib.dir/$(basename "$source").obj")
done
[ ${#version_objects[@]} -gt 0 ] || fail "no source of tarvik-cli uses TARVIK_VERSION_U16"
if ! cmake --build "$work/build" --target tarvik_resources "${version_objects[@]}" >"$work/build.log" 2>&1; then
    cat "$work/build.log"; echo "FAIL: building the resources"; exit 1
fi

# The resources as windres compiled them (a COFF object), written back as a
# resource script.
resources=$(find "$work/build/res" -name 'tarvik.rc.*' | head -n 1)
script=$(x86_64-w64-mingw32-windres -J coff -O rc -i "$resources") ||
    { echo "FAIL: windres cannot read $resources"; exit 1; }
for line in " FILEVERSION $numbers" " PRODUCTVERSION $numbers" \
            "      VALUE \"FileVersion\", \"$version\"" "      VALUE \"ProductVersion\", \"$version\"" \
            "  \"  <assemblyIdentity type=\"\"win32\"\" name=\"\"tarvik\"\" version=\"\"$version\"\" processorArchitecture=\"\"*\"\"/>\\n\""; do
    grep -qxF -- "$line" <<<"$script" || fail "the resources lack: $line"
done
real_numbers=${real//./, }
if grep -F -e "$real" -e "$real_numbers" <<<"$script"; then
    fail "the resources still hold version $real (above)"
fi

# --version's text, a UTF-16 literal in the object.
found=0
for object in "${version_objects[@]}"; do
    strings -e l "$work/build/$object" | grep -qxF "$version" && found=1
    strings -e l "$work/build/$object" | grep -qxF "$real" && fail "$object holds version $real"
done
[ "$found" -eq 1 ] || fail "tarvik-cli's --version text is not $version"

# The packages' names: the zip's, and the version that names the deb.
for setting in "CPACK_PACKAGE_FILE_NAME \"tarvik-$version-win64\"" "CPACK_PACKAGE_VERSION \"$version\""; do
    grep -qxF "set($setting)" "$work/build/CPackConfig.cmake" || fail "CPackConfig.cmake lacks set($setting)"
done

[ "$failed" -eq 0 ] || exit 1
echo "project(VERSION $version) alone gives the version block, the manifest, --version and the package names"
