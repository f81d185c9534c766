#!/usr/bin/env python3
"""tarvik-cli --show and --diff on banks, checked against Python's own
reading of the bytes: zlib.crc32 for the CRC-32 (the zip files' one), the
programs' states and instruction counts worked out here from the images, and
the differences found by comparing the images byte by byte. Every case checks
the exit status, stdout and stderr exactly, and that no file was made or
changed.

usage: bank_inspection.py CASE -- TARVIK_CLI
       bank_inspection.py --list
"""

import random
import sys
import zlib
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "support"))
from header_file import PROGRAM_SIZE, PROGRAMS  # noqa: E402
from hex_file import END, data_records, hex_text  # noqa: E402
from shared_corpus import shared_corpus  # noqa: E402
from suite import CliFolder, check, main, run  # noqa: E402

DATA = Path(__file__).resolve().parents[1] / "data"
NOP = bytes.fromhex("00000011")
BANKS = ["bank1", "bank2", "bank3", "bank4", "bank5"]




def corpus(name, suffix, folder=DATA):
    return (folder / f"{name}{suffix}").read_bytes()


def programs(bank):
    return [bank[n * PROGRAM_SIZE:(n + 1) * PROGRAM_SIZE] for n in range(PROGRAMS)]


def state(program, fill=NOP):
    if program == fill * (PROGRAM_SIZE // 4):
        return "empty"
    if program == b"\xff" * PROGRAM_SIZE:
        return "erased"
    if program == bytes(PROGRAM_SIZE):
        return "zero"
    words = [program[i:i + 4] for i in range(0, PROGRAM_SIZE, 4)]
    count = max(i + 1 for i, word in enumerate(words) if word != NOP) if set(words) != {NOP} else 0
    return f"{count} instruction" if count == 1 else f"{count} instructions"


def show_lines(bank, source, fill=NOP):
    return "".join(f"slot {n}: {state(p, fill)}, crc32 {zlib.crc32(p):08x}, from {source}\n"
                   for n, p in enumerate(programs(bank)))


def diff_lines(a, b, name_a, name_b):
    lines = []
    for n in range(PROGRAMS):
        at = [i for i in range(n * PROGRAM_SIZE, (n + 1) * PROGRAM_SIZE) if a[i] != b[i]]
        if not at:
            lines.append(f"program {n}: same\n")
            continue
        first = at[0]
        bytes_word = "byte" if len(at) == 1 else "bytes"
        lines.append(f"program {n}: differs in {len(at)} {bytes_word}, "
                     f"first at 0x{first:04X} ({name_a}: 0x{a[first]:02X}, "
                     f"{name_b}: 0x{b[first]:02X})\n")
    return "".join(lines)


# --- cases ------------------------------------------------------------------------------

def show_banks(ctx, names, folder):
    """Each bank as HEX and as raw image: a line per program with its state,
    the CRC-32 zlib gives, and the FILE."""
    for name in names:
        bank = corpus(name, ".bin", folder)
        for suffix in (".hex", ".bin"):
            file = ctx.write(name + suffix, corpus(name, suffix, folder))
            ctx.run(["--show", file], 0, show_lines(bank, file))


def case_show_banks(ctx):
    show_banks(ctx, BANKS, DATA)


def case_show_corpus(ctx):
    """The real banks of the shared corpus."""
    folder = shared_corpus("fv1-banks")
    show_banks(ctx, sorted(path.stem for path in folder.glob("*.hex")), folder)


def case_show_erased_and_zero(ctx):
    """An erased chip, a zeroed one, and an erased one with --fill FFFFFFFF."""
    erased, zero = b"\xff" * 4096, bytes(4096)
    ctx.write("erased.bin", erased)
    ctx.write("zero.bin", zero)
    ctx.run(["--show", "erased.bin"], 0, show_lines(erased, "erased.bin"))
    ctx.run(["--show", "zero.bin"], 0, show_lines(zero, "zero.bin"))
    ctx.run(["--show", "--fill", "FFFFFFFF", "erased.bin"], 0,
            show_lines(erased, "erased.bin", b"\xff" * 4))


def case_diff_same(ctx):
    """One bank as HEX, as raw image and as the header --bank writes: the
    same, exit status 0."""
    bank = corpus("bank3", ".bin")
    ctx.write("bank.hex", corpus("bank3", ".hex"))
    ctx.write("bank.bin", bank)
    result = run([*ctx.cli, "--bank", "bank.h", "bank.hex"], ctx.tmp)
    check(result.returncode == 0, f"--bank: {result.stderr!r}")
    same = diff_lines(bank, bank, "a", "b")
    for a, b in (("bank.hex", "bank.bin"), ("bank.bin", "bank.h"), ("bank.h", "bank.hex")):
        ctx.run(["--diff", a, b], 0, same)


def case_diff_one_byte(ctx):
    """A chip read back with one byte wrong, anywhere: exit status 1 and the
    line of its program names the byte's address and both values."""
    bank = corpus("bank4", ".bin")
    ctx.write("bank.hex", corpus("bank4", ".hex"))
    for seed in range(8):
        rng = random.Random(seed)
        address = rng.randrange(seed * PROGRAM_SIZE, (seed + 1) * PROGRAM_SIZE)
        read = bytearray(bank)
        read[address] ^= 1 << rng.randrange(8)
        ctx.write("pedal.bin", bytes(read))
        expected = diff_lines(bytes(read), bank, "pedal.bin", "bank.hex")
        check(expected.count("differs in 1 byte,") == 1, expected)
        ctx.run(["--diff", "pedal.bin", "bank.hex"], 1, expected)


def case_diff_moved(ctx):
    """Program 6 moved to slot 0 with --from 6 --slot 0: programs 0 and 6
    differ, the others are the same."""
    bank = corpus("bank5", ".bin")
    ctx.write("bank.hex", corpus("bank5", ".hex"))
    moved = bytearray(bank)
    moved[0:PROGRAM_SIZE] = programs(bank)[6]
    moved[6 * PROGRAM_SIZE:7 * PROGRAM_SIZE] = programs(bank)[0]
    ctx.write("moved.bin", bytes(moved))
    expected = diff_lines(bank, bytes(moved), "bank.hex", "moved.bin")
    check([line.split(":")[1].strip() == "same" for line in expected.splitlines()]
          == [False, True, True, True, True, True, False, True], expected)
    ctx.run(["--diff", "bank.hex", "moved.bin"], 1, expected)


def case_cut_hex_warned(ctx):
    """A HEX file cut before its end-of-file record: --show, --list and
    --diff say what they read and warn that the file may be cut short."""
    records = data_records(bytes(range(1, 97)), 0, 4)
    ctx.write("t10.hex", hex_text(records[:10]))
    ctx.write("whole.hex", hex_text(records + [END]))
    warning = ("tarvik-cli: t10.hex: warning: no end-of-file record (:00000001FF) after line "
               "10, its last: every FV-1 assembler ends its HEX with one, so the file was "
               "probably cut short and its last instructions are missing\n")
    for args in (["--show", "t10.hex"], ["--list", "t10.hex"], ["--diff", "t10.hex", "whole.hex"]):
        result = run([*ctx.cli, *args], ctx.tmp)
        check(result.stderr.decode() == warning and result.stdout
              and result.returncode == (1 if args[0] == "--diff" else 0), f"{args}: {result}")


CASES = {
    "show.banks": case_show_banks,
    "show.corpus": case_show_corpus,
    "show.cut_hex_warned": case_cut_hex_warned,
    "show.erased_and_zero": case_show_erased_and_zero,
    "diff.same": case_diff_same,
    "diff.one_byte": case_diff_one_byte,
    "diff.moved": case_diff_moved,
}


if __name__ == "__main__":
    sys.exit(main(__doc__, CASES, "tarvik-inspect.", lambda args, tmp: CliFolder(tmp, args.command),
                  command="the tarvik-cli command"))
