# Shared set-up for scripts/run and scripts/test: installs what is missing.
# Sourced, not run.

TARVIK_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Runs a command as root: directly when we are root, through sudo otherwise.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs the packages listed in scripts/packages that are not installed yet.
ensure_packages() {
    local missing=()
    local package
    while read -r package; do
        case "$package" in ''|'#'*) continue ;; esac
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" ||
            missing+=("$package")
    done < "$TARVIK_ROOT/scripts/packages"
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        as_root apt-get update -q
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
    fi
    ensure_samplerate_source
    ensure_locale ja_JP.UTF-8
    # A Shift-JIS locale for the AVR suite's native Japanese test.
    ensure_locale ja_JP.SJIS SHIFT_JIS
    ensure_locale zh_CN.GBK GBK  # a code page whose double-byte characters may end in 0x5C
}

# The page's browser test installs playwright-core with npm. Node.js 20 or
# newer brings its own npm (NodeSource's nodejs package); Debian's npm package
# is built for Debian's nodejs and conflicts with that one, so it is not
# installed here.
ensure_npm() {
    if ! command -v npm >/dev/null; then
        echo "npm is missing: install Node.js 20 or newer with its npm (NodeSource's nodejs" >&2
        echo "package brings both); Debian's npm package needs Debian's own nodejs." >&2
        return 1
    fi
}

# The Windows programs link libsamplerate statically, built by the MinGW tool
# chain from Debian's source package: a deb-src entry for the release the
# machine runs, then the package's sources, unpacked with Debian's patches
# into $TARVIK_SAMPLERATE_SOURCE (the mingw presets' default), once.
TARVIK_SAMPLERATE_SOURCE=${TARVIK_SAMPLERATE_SOURCE:-/var/cache/tarvik/libsamplerate}
ensure_samplerate_source() {
    [ -f "$TARVIK_SAMPLERATE_SOURCE/CMakeLists.txt" ] && return 0
    local list=/etc/apt/sources.list.d/tarvik-deb-src.sources
    if ! apt-get source --print-uris -q libsamplerate >/dev/null 2>&1; then
        local codename
        codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
        printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
            "$codename" | as_root tee "$list" >/dev/null
        as_root apt-get update -q
    fi
    local work
    work=$(mktemp -d)
    (cd "$work" && apt-get source -q --download-only libsamplerate &&
        dpkg-source -x --no-check ./*.dsc unpacked >/dev/null) || { rm -rf "$work"; return 1; }
    as_root mkdir -p "$(dirname "$TARVIK_SAMPLERATE_SOURCE")"
    as_root rm -rf "$TARVIK_SAMPLERATE_SOURCE"
    as_root mv "$work/unpacked" "$TARVIK_SAMPLERATE_SOURCE"
    rm -rf "$work"
}

# Generates a locale once; Wine takes its ANSI code page from it. It is listed
# in /etc/locale.gen, so that a later locale-gen keeps it.
ensure_locale() {
    local wanted=$1 charset=${2:-UTF-8}
    if ! locale -a 2>/dev/null | grep -qix "${wanted/UTF-8/utf8}"; then
        echo "Generating locale $wanted"
        as_root sed -i "s/^# *\($wanted .*\)/\1/" /etc/locale.gen
        grep -q "^$wanted " /etc/locale.gen || echo "$wanted $charset" | as_root tee -a /etc/locale.gen >/dev/null
        as_root locale-gen
    fi
}

# Configures, builds and tests one CMake preset, each step a stage of its own.
build_and_test() {
    local preset=$1
    stage "$preset build" cmake_build "$preset"
    stage "$preset test" ctest --preset "$preset"
}

cmake_build() {
    cmake --preset "$1" -S "$TARVIK_ROOT" >/dev/null
    cmake --build --preset "$1"
}

# Runs a command as a named stage: says when it starts and notes its wall
# time and outcome for print_stage_times. The command runs in a subshell with
# errexit on, so that its first failure ends it; stages may hold stages.
TARVIK_STAGE_DEPTH=${TARVIK_STAGE_DEPTH:-0}
stage() {
    local name=$1 start=$SECONDS status errexit=$-
    shift
    echo "=== $name"
    # The log is shared with the scripts a stage runs (check_packages.sh, the
    # clones' scripts/package), whose stages land in it too.
    [ -n "${TARVIK_STAGE_LOG:-}" ] ||
        export TARVIK_STAGE_LOG=$(mktemp "${TMPDIR:-/tmp}/tarvik-stages.XXXXXX") TARVIK_STAGE_DEPTH
    set +e
    (TARVIK_STAGE_DEPTH=$((TARVIK_STAGE_DEPTH + 1)) && set -e && "$@")
    status=$?
    [[ $errexit != *e* ]] || set -e
    local seconds=$((SECONDS - start))
    printf '%*s%-*s %3dm%02ds%s\n' $((2 * TARVIK_STAGE_DEPTH)) "" $((28 - 2 * TARVIK_STAGE_DEPTH)) \
        "$name" $((seconds / 60)) $((seconds % 60)) \
        "$([ "$status" -eq 0 ] || echo "  FAILED (exit $status)")" >>"$TARVIK_STAGE_LOG"
    return "$status"
}

# The stages run so far, each after those it holds, with their wall times (a
# trap on EXIT calls it).
print_stage_times() {
    [ -n "${TARVIK_STAGE_LOG:-}" ] || return 0
    echo "=== wall time of each stage, on $(nproc) cores"
    cat "$TARVIK_STAGE_LOG"
    printf '%-28s %3dm%02ds\n' "all" $((SECONDS / 60)) $((SECONDS % 60))
    rm -f "$TARVIK_STAGE_LOG"
}
