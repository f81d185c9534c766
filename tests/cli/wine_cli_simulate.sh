#!/usr/bin/env bash
# tarvik-cli.exe --simulate under Wine writes the bytes the native tarvik-cli
# writes where IN.wav is first converted to the clock's rate: the Windows
# build compiles libsamplerate from Debian's source, the native one links
# Debian's library, and both must give the same words. (Everything else of
# --simulate runs in process in wine.unit_tests.) The input: a noisy tone,
# 16-bit mono at 44100 Hz, through a program that passes the input on halved.
# usage: wine_cli_simulate.sh WINE-RUN TARVIK-CLI.EXE NATIVE-TARVIK-CLI
# (exit status 77, skipped, when the native build is not there)
set -euo pipefail
wine_run=$1
cli=$2
native=$3
if [ ! -x "$native" ]; then
    echo "skipped: no native tarvik-cli at $native (build the linux preset first)"
    exit 77
fi
dir=$(mktemp -d "${TMPDIR:-/tmp}/tarvik-cli-wine.XXXXXX")
trap 'rm -rf "$dir"' EXIT
cd "$dir"
python3 - <<'PYTHON'
import math, random, struct

rng = random.Random(35)
tone = [int(12000 * math.sin(2 * math.pi * 440 * n / 44100)) + rng.randrange(-500, 500)
        for n in range(8820)]
data = struct.pack(f"<{len(tone)}h", *tone)
fmt = struct.pack("<HHIIHH", 1, 1, 44100, 2 * 44100, 2, 16)
body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
open("tone.wav", "wb").write(b"RIFF" + struct.pack("<I", len(body)) + body)
# rdax ADCL, 0.5; wrax DACL, 0; rdax ADCR, 0.5; wrax DACR, 0; the rest no-ops.
words = [0x20000284, 0x000002C6, 0x200002A4, 0x000002E6] + [0x11] * 124
open("half.bin", "wb").write(b"".join(struct.pack(">I", w) for w in words))
PYTHON

"$native" --simulate tone.wav native.wav half.bin
"$wine_run" --locale C.UTF-8 "$cli" --simulate tone.wav windows.wav half.bin
if ! cmp native.wav windows.wav; then
    echo "tarvik-cli.exe's OUT.wav differs from the native tarvik-cli's"
    exit 1
fi
