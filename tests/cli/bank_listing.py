#!/usr/bin/env python3
"""tarvik-cli --list: the golden listings of tests/data/listing (see its
README), the real banks of the shared corpus, erased and zeroed chips,
programs left out as empty, --from and --slot, names that cannot upset the
listing, and failures and usage errors that list nothing. Every case checks
the exit status, stdout and stderr exactly, and that no file was made or
changed.

usage: bank_listing.py CASE -- TARVIK_CLI
       bank_listing.py --list
"""

import sys
import zlib
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "support"))
from shared_corpus import shared_corpus  # noqa: E402
from suite import CliFolder, check, locale_env, main, run  # noqa: E402

DATA = Path(__file__).resolve().parents[1] / "data"
GOLDEN = DATA / "listing"
NOP = bytes.fromhex("00000011")
# Each golden listing and the FILE it lists.
LISTED = {f"bank{n}.asm": DATA / f"bank{n}.hex" for n in range(1, 6)}
LISTED["edges.asm"] = GOLDEN / "edges.bin"




def sections(listing):
    """The sections of a listing by program number."""
    return {int(s.split(":")[0].split()[-1]): s + "\n" for s in listing.rstrip("\n").split("\n\n")}


def header(program, count, data, source):
    return f"; program {program}: {count} instructions, crc32 {zlib.crc32(data):08x}, from {source}\n"


# --- cases ------------------------------------------------------------------------------

def case_golden(ctx):
    """Every golden listing, byte for byte: the test banks as HEX and the
    words at the edges of every field as a raw image."""
    for listing, source in LISTED.items():
        ctx.write(source.name, source.read_bytes())
        ctx.run(["--list", source.name], 0, (GOLDEN / listing).read_text())


def case_corpus(ctx):
    """The real banks of the shared corpus (programs an FV-1 assembler wrote):
    a section for each program that is not empty, headed by its instruction
    count and CRC-32 worked out here, one line for each instruction, every
    word read as an instruction (no raw word)."""
    banks = shared_corpus("fv1-banks")
    for hex_file in sorted(banks.glob("*.hex")):
        bank = hex_file.with_suffix(".bin").read_bytes()
        ctx.write(hex_file.name, hex_file.read_bytes())
        listing = ctx.run(["--list", hex_file.name], 0, None).stdout.decode()
        expected = []
        for n in range(8):
            program = bank[n * 512:(n + 1) * 512]
            words = [program[i:i + 4] for i in range(0, 512, 4)]
            count = max((i + 1 for i, w in enumerate(words) if w != NOP), default=0)
            if count:
                expected.append((header(n, count, program, hex_file.name), count))
        found = listing.rstrip("\n").split("\n\n")
        check(len(found) == len(expected), f"{hex_file.name}: {len(found)} sections")
        for section, (head, count) in zip(found, expected):
            lines = section.split("\n")
            check(lines[0] + "\n" == head, f"{hex_file.name}: {lines[0]!r}, expected {head!r}")
            check(len(lines) == 1 + count, f"{hex_file.name}: {lines[0]}: {len(lines) - 1} lines")
            check(not any("\traw " in line for line in lines), f"{hex_file.name}: a raw word")


def case_erased_and_zero(ctx):
    """An erased chip is listed, 128 raw words a program, headed "erased" as
    --show says it; a zeroed one as 128 "rda 0, 0.0", headed "zero"; a .bin
    whose first programs are zeros gets --show's warning; with --fill
    FFFFFFFF the erased chip is empty, and the listing says so."""
    erased, zero = b"\xff" * 4096, bytes(4096)
    ctx.write("erased.bin", erased)
    ctx.write("zero.bin", zero)
    raw = "\traw 0xFFFFFFFF\t; opcode 0x1F: no instruction\n" * 128
    crc = lambda data: f"{zlib.crc32(data):08x}"
    ctx.run(["--list", "erased.bin"], 0, "\n".join(
        f"; program {n}: erased, crc32 {crc(erased[:512])}, from erased.bin\n" + raw
        for n in range(8)))
    ctx.run(["--list", "zero.bin"], 0, "\n".join(
        f"; program {n}: zero, crc32 {crc(zero[:512])}, from zero.bin\n" + "\trda 0, 0.0\n" * 128
        for n in range(8)))
    slot3 = bytes(3 * 512) + b"\x00\x00\x00\x0e" + NOP * 127
    ctx.write("slot3.bin", slot3)
    show = run([*ctx.cli, "--show", "slot3.bin"], ctx.tmp, locale_env())
    check(show.returncode == 0 and b"warning: programs 0 to 2 are all zero bytes" in show.stderr,
          f"--show slot3.bin: {show}")
    ctx.run(["--list", "slot3.bin"], 0, "\n".join(
        [f"; program {n}: zero, crc32 {crc(zero[:512])}, from slot3.bin\n" + "\trda 0, 0.0\n" * 128
         for n in range(3)]
        + [f"; program 3: 1 instruction, crc32 {crc(slot3[1536:])}, from slot3.bin\n\tclr\n"]),
        show.stderr.decode())
    for env, said in ((locale_env(), "nothing to list: no program differs from the fill word "
                       "FFFFFFFF"),
                      (locale_env("ja_JP.UTF-8"), "一覧にするものはありません: 埋める語FFFFFFFFと"
                       "異なるプログラムはありません")):
        result = run([*ctx.cli, "--list", "--fill", "FFFFFFFF", "erased.bin"], ctx.tmp, env)
        check((result.returncode, result.stdout, result.stderr.decode())
              == (0, b"", f"tarvik-cli: {said}\n"), f"--fill FFFFFFFF erased.bin: {result}")


def case_empty_left_out(ctx):
    """Only programs that are not empty are listed: one program placed with
    --slot, one taken with --from, and with another --fill a program of
    no-ops, which has no instruction to list."""
    golden_c = sections((GOLDEN / "bank3.asm").read_text())
    bank_c = (DATA / "bank3.bin").read_bytes()
    ctx.write("bank3.hex", (DATA / "bank3.hex").read_bytes())
    ctx.write("prog.bin", bank_c[2 * 512:3 * 512])
    ctx.run(["--list", "--from", "2", "bank3.hex"], 0, golden_c[2])
    moved = golden_c[2].replace("from bank3.hex", "from prog.bin").replace("program 2:", "program 5:")
    ctx.run(["--list", "--slot", "5", "prog.bin"], 0, moved)
    ctx.run(["--list", "--from", "6", "bank3.hex", "--from", "2", "bank3.hex"], 0,
            golden_c[2] + "\n" + golden_c[6])
    ctx.write("nops.bin", NOP * 128)
    ctx.run(["--list", "--fill", "00000000", "nops.bin"], 0, header(0, 0, NOP * 128, "nops.bin"))


def case_names_shown_safely(ctx):
    """A FILE's name with a line end and a tab cannot break the listing: it
    is shown escaped in the header line."""
    bank = (DATA / "bank1.bin").read_bytes()
    name = ctx.write("two\nlines\t.bin", bank[:512])
    listing = ctx.run(["--list", name], 0,
                      sections((GOLDEN / "bank1.asm").read_text().replace(
                          "from bank1.hex", "from two\\nlines\\t.bin"))[0]).stdout.decode()
    check(listing.count("\n;") == 0 and listing.startswith("; program 0:"), listing)


def case_failures_list_nothing(ctx):
    """A FILE with a problem is reported as --show reports it, exit status 1,
    and nothing is listed, not even the good FILEs before it."""
    ctx.write("good.hex", (DATA / "bank1.hex").read_bytes())
    ctx.write("bad.hex", b":0400000000000011EA\n:0400040000000011ZZ\n")
    ctx.write("bank3.hex", (DATA / "bank3.hex").read_bytes())
    for args in (["good.hex", "bad.hex"], ["missing.hex"], ["--from", "3", "bad.hex"],
                 ["good.hex", "bank3.hex"]):
        show = run([*ctx.cli, "--show", *args], ctx.tmp, locale_env())
        check(show.returncode == 1 and show.stderr, f"--show {args}: {show}")
        ctx.run(["--list", *args], 1, "", show.stderr.decode())


def case_usage_errors(ctx):
    """Usage errors exit with 2 and name the problem."""
    ctx.write("a.hex", (DATA / "bank1.hex").read_bytes())
    for args, problem in (
            (["--list"], "no FILE given"),
            (["--list", "--show", "a.hex"],
             "--list and --show are modes of their own: give one of them"),
            (["--list", "--list", "a.hex"], "--list is given twice"),
            (["--list", "--bin", "x.bin", "a.hex"], "--bin is no option of --list"),
            (["--list", "--fill", "0011", "a.hex"],
             "--fill takes 8 hexadecimal digits, the bytes of an instruction in order, not '0011'"),
            (["--list", "--slot", "8", "a.hex"],
             "--slot takes a program number from 0 to 7, not '8'"),
    ):
        result = run([*ctx.cli, *args], ctx.tmp, locale_env())
        check(result.returncode == 2 and result.stdout == b"", f"{args}: {result}")
        check(result.stderr.decode().startswith(f"tarvik-cli: {problem}\nusage: "),
              f"{args}: {result.stderr!r}")


CASES = {
    "golden": case_golden,
    "corpus": case_corpus,
    "erased_and_zero": case_erased_and_zero,
    "empty_left_out": case_empty_left_out,
    "names_shown_safely": case_names_shown_safely,
    "failures_list_nothing": case_failures_list_nothing,
    "usage_errors": case_usage_errors,
}


if __name__ == "__main__":
    sys.exit(main(__doc__, CASES, "tarvik-list.", lambda args, tmp: CliFolder(tmp, args.command),
                  command="the tarvik-cli command"))
