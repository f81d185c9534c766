#!/usr/bin/env python3
"""tarvik-cli --bank on the files FV-1 tools really write.

Each case makes the files one producer writes: the real srec_cat and objcopy
where we have them, the test banks of tests/data in the assembler's shape and
the real banks of the shared corpus as it wrote them (sliced per program where
the producer writes one program per file), a small
Intel HEX writer of our own for the shapes of the other tools, Python's codecs
for the assembler's UTF-16 headers, and tarvik-cli itself for the headers it
and the window write. It runs
"tarvik-cli --bank out.h --bin out.bin ..." in a temporary folder and checks
the exit status, stdout and stderr exactly, that out.bin is the expected
4096-byte image byte for byte, that out.h is eight arrays in the exact layout
holding the same bytes, and that the folder holds exactly the inputs and the
two outputs afterwards (for a refused bank: the inputs only, unchanged).

usage: bank_producers.py CASE -- TARVIK_CLI
       bank_producers.py --list
"""

import os
import random
import re
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "support"))
from header_file import BANK_SIZE, PROGRAM_SIZE, PROGRAMS, fv1_header_lines  # noqa: E402
from hex_file import END, data_records, hex_text, record  # noqa: E402
from shared_corpus import shared_corpus  # noqa: E402
from suite import CaseFailure, check, locale_env, main, run  # noqa: E402

DATA = Path(__file__).resolve().parents[1] / "data"
NOP = bytes.fromhex("00000011")  # the default fill word


class Context:
    def __init__(self, tmp, cli):
        self.tmp = tmp
        self.cli = cli

    def write(self, name, data, folder=None):
        (folder or self.tmp).joinpath(name).write_bytes(data)
        return name


# --- banks and images -----------------------------------------------------------------

def corpus_bank(name):
    return (DATA / f"{name}.bin").read_bytes()


def corpus_lines(name):
    """The records of a test bank, in the assembler's shape, without line ends."""
    return (DATA / f"{name}.hex").read_text(encoding="ascii").splitlines()


def program(bank, number):
    return bank[number * PROGRAM_SIZE:(number + 1) * PROGRAM_SIZE]


def image(placed, fill=NOP):
    """The bank image: fill everywhere, then every {address: bytes} in place."""
    bank = bytearray(fill * (BANK_SIZE // len(fill)))
    for address, data in placed.items():
        bank[address:address + len(data)] = data
    return bytes(bank)


def programs_image(programs, fill=NOP):
    """The bank image with {slot: program bytes} in place."""
    return image({slot * PROGRAM_SIZE: data for slot, data in programs.items()}, fill)


# --- Intel HEX, written the way the producers write it --------------------------------

EXTENDED_LINEAR_0 = record(0, 4, b"\x00\x00")


def assembler_files(ctx, bank, size, corpus=None):
    """prog0.hex ... prog7.hex as the open-source assembler writes them: one
    program per file at N*0x200, 4-byte records (16-byte before version
    1.0.10), an end record, LF. With 4-byte records the files are sliced from
    the test bank's own lines."""
    names = []
    for n in range(PROGRAMS):
        if corpus:
            lines = corpus_lines(corpus)[n * 128:(n + 1) * 128]
        else:
            lines = data_records(program(bank, n), n * PROGRAM_SIZE, size)
        names.append(ctx.write(f"prog{n}.hex", hex_text(lines + [END])))
    return names


def vscode_export(bank, slots):
    """The VS Code extension's bank export: an extended linear address record,
    16-byte records of the used slots only, LF, no line end after the end record."""
    lines = [EXTENDED_LINEAR_0]
    for slot in slots:
        lines += data_records(program(bank, slot), slot * PROGRAM_SIZE, 16)
    return hex_text(lines + [END], last_line_end=False)


# --- running the bank and checking what it wrote --------------------------------------

ROW = re.compile(rb"0x([0-9A-F]{2}),0x([0-9A-F]{2}),0x([0-9A-F]{2}),0x([0-9A-F]{2}),")


def header_image(text):
    """The bytes of out.h's eight arrays, checking every line's exact form:
    per program one comment line, the declaration, 128 rows of four upper-case
    byte literals, "};", each line ending in CR LF."""
    check(text.endswith(b"\r\n"), "out.h does not end in CR LF")
    lines = text[:-2].split(b"\r\n")
    check(all(b"\r" not in line and b"\n" not in line for line in lines),
          "out.h has a line end other than CR LF")
    check(len(lines) == PROGRAMS * 131, f"out.h has {len(lines)} lines, expected {PROGRAMS * 131}")
    bank = bytearray()
    for n in range(PROGRAMS):
        block = lines[n * 131:(n + 1) * 131]
        check(block[0].startswith(b"//"), f"line {n * 131 + 1} is no comment: {block[0]!r}")
        declaration = f"const unsigned char ROM_{n:02d}[] PROGMEM = {{".encode()
        check(block[1] == declaration, f"line {n * 131 + 2}: {block[1]!r}")
        for index, row in enumerate(block[2:130]):
            match = ROW.fullmatch(row)
            check(match, f"line {n * 131 + 3 + index} is no row: {row!r}")
            bank += bytes(int(value, 16) for value in match.groups())
        check(block[130] == b"};", f"line {n * 131 + 131}: {block[130]!r}")
    return bytes(bank)


def check_image(what, got, expected):
    if got == expected:
        return
    check(len(got) == len(expected), f"{what}: {len(got)} bytes, expected {len(expected)}")
    differ = [a for a in range(len(got)) if got[a] != expected[a]]
    first = differ[0]
    raise CaseFailure(f"{what}: {len(differ)} bytes differ, the first at address 0x{first:04X}: "
                      f"0x{got[first]:02X}, expected 0x{expected[first]:02X}")


def run_bank(ctx, args, expected, stdout="", folder=None, stderr=""):
    """Runs the bank into out.h and out.bin and checks both, the messages and
    the folder's files. Returns out.h's bytes."""
    folder = folder or ctx.tmp
    before = sorted(os.listdir(folder))
    result = run([*ctx.cli, "--bank", "out.h", "--bin", "out.bin", *args], folder, locale_env())
    check(result.returncode == 0 and result.stderr.decode() == stderr,
          f"exit {result.returncode}: {result.stderr.decode(errors='replace')}")
    check(result.stdout == stdout.encode(),
          f"stdout:\n{result.stdout.decode(errors='replace')}expected:\n{stdout}")
    after = sorted(os.listdir(folder))
    check(after == sorted(before + ["out.bin", "out.h"]), f"files afterwards: {after}")
    check_image("out.bin", (folder / "out.bin").read_bytes(), expected)
    header = (folder / "out.h").read_bytes()
    check_image("out.h", header_image(header), expected)
    return header


def run_refused(ctx, args, stderr):
    """Runs a bank that must be refused: exit 1, the exact message, and the
    folder as it was (an earlier out.h left alone, no out.bin)."""
    ctx.write("out.h", b"// an earlier bank\r\nconst unsigned char ROM_00[] PROGMEM = {\r\n};\r\n")
    before = {name: (ctx.tmp / name).read_bytes() for name in os.listdir(ctx.tmp)}
    result = run([*ctx.cli, "--bank", "out.h", "--bin", "out.bin", *args], ctx.tmp, locale_env())
    check(result.returncode == 1, f"exit {result.returncode}")
    check(result.stdout == b"", f"stdout: {result.stdout!r}")
    check(result.stderr == stderr.encode(),
          f"stderr:\n{result.stderr.decode(errors='replace')}expected:\n{stderr}")
    after = {name: (ctx.tmp / name).read_bytes() for name in os.listdir(ctx.tmp)}
    check(after == before, f"the folder changed: {sorted(after)}")


# --- the vendor IDE -------------------------------------------------------------------

def case_vendor_ide(ctx):
    """The vendor IDE's bank: 1,024 4-byte records and the end record, CR LF.
    Its arrays are byte for byte those of the plain conversion."""
    text = hex_text(corpus_lines("bank1"), "\r\n")
    check(len(text) == 21517, f"{len(text)} bytes; the IDE writes 21,517")
    ctx.write("bank.hex", text)
    header = run_bank(ctx, ["bank.hex"], corpus_bank("bank1"))

    plain = ctx.tmp / "plain"
    plain.mkdir()
    ctx.write("bank.hex", text, plain)
    result = run([*ctx.cli, "bank.hex"], plain, locale_env())
    check(result.returncode == 0 and not result.stderr and not result.stdout,
          f"plain conversion: exit {result.returncode}: {result.stderr!r}")
    arrays = b"".join(line for line in header.splitlines(keepends=True)
                      if not line.startswith(b"//"))
    check(arrays == (plain / "bank.h").read_bytes(),
          "the arrays differ from the plain conversion's bank.h")


# --- the open-source assembler: one program per file ----------------------------------

# The slot each prog<N>.hex goes to with --slot.
SLOT_ORDER = [3, 6, 0, 7, 1, 5, 2, 4]

# name: (test bank, data bytes per record)
ASSEMBLER_CASES = {
    "assembler": ("bank2", 4),
    "assembler_before_1_0_10": ("bank3", 16),
}


def assembler_case(name, slots):
    def case(ctx):
        corpus, size = ASSEMBLER_CASES[name]
        bank = corpus_bank(corpus)
        if size == 4:
            # Our writer gives the assembler's own records; the 16-byte case relies on it.
            check(data_records(bank, 0, 4) + [END] == corpus_lines(corpus),
                  "the records written here differ from the test bank's")
        names = assembler_files(ctx, bank, size, corpus if size == 4 else None)
        check(all(len(line) == 11 + 2 * size
                  for line in (ctx.tmp / names[1]).read_text().splitlines()[:-1]),
              f"prog1.hex holds records of other than {size} bytes")
        if not slots:
            # The command line's order does not matter: every byte goes to its address.
            run_bank(ctx, names[::-1], bank)
            return
        args = [arg for n in (5, 0, 7, 2, 4, 1, 6, 3)
                for arg in ("--slot", str(SLOT_ORDER[n]), names[n])]
        expected = programs_image({SLOT_ORDER[n]: program(bank, n) for n in range(PROGRAMS)})
        run_bank(ctx, args, expected)
    return case


def case_assembler_real(ctx):
    """The real banks of the shared corpus as the open-source assembler wrote
    them: the records our writer writes are its lines, and the whole file, or
    one file per program sliced from it, gives its .bin."""
    for hex_file in sorted(shared_corpus("fv1-banks").glob("*.hex")):
        lines = hex_file.read_text(encoding="ascii").splitlines()
        bank = hex_file.with_suffix(".bin").read_bytes()
        check(data_records(bank, 0, 4) + [END] == lines,
              f"the records written here differ from {hex_file.name}'s")
        folder = ctx.tmp / hex_file.stem
        folder.mkdir()
        names = [ctx.write(f"prog{n}.hex", hex_text(lines[n * 128:(n + 1) * 128] + [END]), folder)
                 for n in range(PROGRAMS)]
        run_bank(ctx, names[::-1], bank, folder=folder)
        (folder / "out.h").unlink()
        (folder / "out.bin").unlink()
        run_bank(ctx, [ctx.write(hex_file.name, hex_file.read_bytes(), folder)], bank,
                 folder=folder)


# --- other producers ------------------------------------------------------------------

def case_vscode_export(ctx):
    """The VS Code extension's export of a bank using slots 0, 3 and 7: the
    other slots hold the fill word."""
    bank = corpus_bank("bank4")
    ctx.write("bank.hex", vscode_export(bank, (0, 3, 7)))
    run_bank(ctx, ["bank.hex"], programs_image({n: program(bank, n) for n in (0, 3, 7)}))


def case_srec_cat(ctx):
    """srec_cat bank.bin -Binary -o bank.hex -Intel: type 04, then 32-byte records."""
    bank = corpus_bank("bank4")
    ctx.write("bank.bin", bank)
    result = run(["srec_cat", "bank.bin", "-Binary", "-o", "bank.hex", "-Intel"], ctx.tmp)
    check(result.returncode == 0, f"srec_cat: {result.stderr.decode()}")
    lines = (ctx.tmp / "bank.hex").read_bytes().split(b"\n")
    check(lines[0] == b":020000040000FA" and lines[1].startswith(b":20") and lines[-1] == b"",
          f"srec_cat wrote {lines[:2]}")
    run_bank(ctx, ["bank.hex"], bank)


def case_objcopy(ctx):
    """objcopy -I binary -O ihex bank.bin bank.hex: 16-byte records, CR LF."""
    bank = corpus_bank("bank5")
    ctx.write("bank.bin", bank)
    result = run(["objcopy", "-I", "binary", "-O", "ihex", "bank.bin", "bank.hex"], ctx.tmp)
    check(result.returncode == 0, f"objcopy: {result.stderr.decode()}")
    text = (ctx.tmp / "bank.hex").read_bytes()
    check(text.startswith(b":10000000") and text.count(b"\r\n") == 257, "objcopy's output differs")
    run_bank(ctx, ["bank.hex"], bank)


def case_designer(ctx):
    """The graphical designer: "04%04X00%08X" records with CR LF, the end
    record with LF. It skips a word 0xFFFFFFFF without advancing the address,
    so the rest of that program lies one instruction lower and its last
    instruction holds the fill word. The addresses say where the bytes go."""
    bank = bytearray(corpus_bank("bank1"))
    skipped = {(1, 20), (6, 0), (6, 77)}  # (program, instruction)
    for p, i in skipped:
        bank[p * PROGRAM_SIZE + 4 * i:p * PROGRAM_SIZE + 4 * i + 4] = b"\xff" * 4
    text = ""
    programs = {}
    for p in range(PROGRAMS):
        words = [program(bank, p)[i:i + 4] for i in range(0, PROGRAM_SIZE, 4)]
        kept = [w for w in words if w != b"\xff" * 4]
        check(len(words) - len(kept) == sum(1 for q, _ in skipped if q == p), "skipped words")
        address = p * PROGRAM_SIZE
        for word in kept:
            body = f"04{address:04X}00{int.from_bytes(word, 'big'):08X}"
            text += f":{body}{-sum(bytes.fromhex(body)) & 0xFF:02X}\r\n"
            address += 4
        programs[p] = b"".join(kept)
    ctx.write("bank.hex", (text + END + "\n").encode("ascii"))
    expected = programs_image(programs)
    check(program(expected, 6)[-8:] == NOP * 2 and program(expected, 1)[-4:] == NOP,
          "the shifted programs end in the fill word")
    run_bank(ctx, ["bank.hex"], expected)


def case_ch341a(ctx):
    """One program alone into slot 5 with --bin, as for a CH341A programmer:
    the assembler's file for slot 4 of bank3."""
    bank = corpus_bank("bank3")
    names = assembler_files(ctx, bank, 4, "bank3")
    for name in names[:4] + names[5:]:
        (ctx.tmp / name).unlink()
    run_bank(ctx, ["--slot", "5", "prog4.hex"], programs_image({5: program(bank, 4)}))


def missing_end(name, last_line):
    """The warning for a HEX file without its end-of-file record."""
    return (f"tarvik-cli: {name}: warning: no end-of-file record (:00000001FF) after line "
            f"{last_line}, its last: every FV-1 assembler ends its HEX with one, so the file "
            "was probably cut short and its last instructions are missing\n")


def case_hand_edited(ctx):
    """Program 2 taken out of the vendor IDE's bank by deleting the other
    programs' lines, placed with --slot 0; without the end record too, which
    is taken as it is with a warning that the file may be cut short."""
    bank = corpus_bank("bank4")
    lines = corpus_lines("bank4")[256:384]
    ctx.write("program2.hex", hex_text(lines + [END], "\r\n"))
    run_bank(ctx, ["--slot", "0", "program2.hex"], programs_image({0: program(bank, 2)}))
    ctx.write("program2.hex", hex_text(lines, "\r\n"))
    for name in ("out.h", "out.bin"):
        (ctx.tmp / name).unlink()
    run_bank(ctx, ["--slot", "0", "program2.hex"], programs_image({0: program(bank, 2)}),
             stderr=missing_end("program2.hex", 128))


# --- raw images and the fill word -----------------------------------------------------

def case_bin_whole(ctx):
    bank = corpus_bank("bank5")
    ctx.write("bank.bin", bank)
    run_bank(ctx, ["bank.bin"], bank)


def case_bin_slot6(ctx):
    """A 512-byte image of one program (bank1's program 3) into slot 6."""
    bank = corpus_bank("bank1")
    ctx.write("program.bin", program(bank, 3))
    run_bank(ctx, ["--slot", "6", "program.bin"], programs_image({6: program(bank, 3)}))


def case_fill_ffffffff(ctx):
    """--fill FFFFFFFF: the slots the export leaves out are erased EEPROM."""
    bank = corpus_bank("bank2")
    ctx.write("bank.hex", vscode_export(bank, (2, 5)))
    expected = programs_image({n: program(bank, n) for n in (2, 5)}, b"\xff" * 4)
    run_bank(ctx, ["--fill", "FFFFFFFF", "bank.hex"], expected)


def case_fill_byte_order(ctx):
    """--fill 12345678 puts the bytes in that order, also into the rest of an
    instruction that a 102-byte image gives only half of."""
    data = corpus_bank("bank3")[:102]
    ctx.write("short.bin", data)
    expected = image({0: data}, bytes.fromhex("12345678"))
    check(expected[100:104] == bytes.fromhex("0000" "5678"), "bytes 102 and 103 are fill")
    run_bank(ctx, ["--fill", "12345678", "short.bin"], expected)


# --- odd forms of Intel HEX -----------------------------------------------------------

def case_lower_case(ctx):
    """Lower-case digits, and a file named .HEX."""
    ctx.write("Bank.HEX", hex_text(corpus_lines("bank3")).lower())
    run_bank(ctx, ["Bank.HEX"], corpus_bank("bank3"))


def case_utf8_mark(ctx):
    """A UTF-8 byte-order mark before the first record, as a Windows editor saves it."""
    ctx.write("bank.hex", b"\xef\xbb\xbf" + hex_text(corpus_lines("bank4"), "\r\n"))
    run_bank(ctx, ["bank.hex"], corpus_bank("bank4"))


def case_blank_lines(ctx):
    """Blank lines at the start, between programs and before the end record,
    line ends CR LF and LF mixed at random."""
    lines = corpus_lines("bank5")
    for at in (1024, 768, 512, 256, 0, 0):
        lines.insert(at, "")
    ends = random.Random(7).choices(["\n", "\r\n"], k=len(lines))
    ctx.write("bank.hex", "".join(l + e for l, e in zip(lines, ends)).encode("ascii"))
    run_bank(ctx, ["bank.hex"], corpus_bank("bank5"))


def case_no_end_record(ctx):
    """No end record, and no line end after the last record: the bank is made
    all the same, with a warning that the file may be cut short; --strict
    makes that a failure, with the outputs written."""
    ctx.write("bank.hex", hex_text(corpus_lines("bank2")[:-1], last_line_end=False))
    run_bank(ctx, ["bank.hex"], corpus_bank("bank2"), stderr=missing_end("bank.hex", 1024))
    result = run([*ctx.cli, "--strict", "-q", "--bank", "out.h", "bank.hex"], ctx.tmp,
                 locale_env())
    check((result.returncode, result.stdout, result.stderr) ==
          (1, b"", b"tarvik-cli: bank.hex: 1 warning (a failure with --strict)\n"),
          f"--strict -q: {result}")


def case_after_end_record(ctx):
    """The end record ends the data: text after it is passed over."""
    lines = corpus_lines("bank1") + ["; saved by hand", ":zz"]
    ctx.write("bank.hex", hex_text(lines))
    run_bank(ctx, ["bank.hex"], corpus_bank("bank1"))


def case_refused_joined_files(ctx):
    """Eight per-program files joined with cat, each ending in its end record:
    the records after the first end would be lost, so the bank is refused."""
    text = b"".join(hex_text(corpus_lines("bank2")[n * 128:(n + 1) * 128] + [END])
                   for n in range(8))
    ctx.write("all.hex", text)
    run_refused(ctx, ["--strict", "all.hex"],
                "tarvik-cli: all.hex:130: record after the end-of-file record at line 129, as "
                "when files are joined into one: give --bank the files one by one\n")


def case_start_address(ctx):
    """Start-address records (types 03 and 05) are passed over, and -v says
    so, then tells where each program came from. The file gives programs 0
    to 5 and half of program 6."""
    bank = corpus_bank("bank3")
    data = corpus_lines("bank3")[:6 * 128 + 64]
    lines = [record(0, 3, bytes.fromhex("00001234")), *data,
             record(0, 5, bytes.fromhex("00000010")), END]
    ctx.write("bank.hex", hex_text(lines, "\r\n"))
    stdout = (
        "bank.hex:1: start-address record (type 03) passed over: it holds no program data\n"
        "bank.hex:834: start-address record (type 05) passed over: it holds no program data\n"
        + "".join(f"out.h: ROM_{n:02d} from bank.hex\n" for n in range(6))
        + "out.h: ROM_06 from bank.hex, 256 bytes filled with 00000011\n"
          "out.h: ROM_07 filled with 00000011\n")
    run_bank(ctx, ["-v", "bank.hex"], image({0: bank[:6 * PROGRAM_SIZE + 256]}), stdout)


def case_segment_address(ctx):
    """Extended segment address records (type 02): segment 0x0030 and
    offsets from 0x0100 put program 2 at 0x400; segment 0x00A0 and offsets
    from 0 put program 5 at 0xA00."""
    bank = corpus_bank("bank4")
    lines = [record(0, 2, b"\x00\x30"), *data_records(program(bank, 2), 0x100, 16),
             record(0, 2, b"\x00\xa0"), *data_records(program(bank, 5), 0, 16), END]
    check(lines[0] == ":020000020030CC", lines[0])
    ctx.write("bank.hex", hex_text(lines))
    run_bank(ctx, ["bank.hex"], programs_image({2: program(bank, 2), 5: program(bank, 5)}))


# --- refused banks --------------------------------------------------------------------

def case_refused_same_slot(ctx):
    """Two programs assembled for slot 0 without --slot: their bytes collide."""
    ctx.write("reverb.hex", hex_text(corpus_lines("bank1")[:128] + [END]))
    ctx.write("delay.hex", hex_text(corpus_lines("bank2")[:128] + [END]))
    run_refused(ctx, ["reverb.hex", "delay.hex"],
                "tarvik-cli: delay.hex:1: data byte 0x80 at address 0x0000 differs from 0xA9, "
                "given at reverb.hex:1\n")


def case_refused_slot_of_bank(ctx):
    """--slot given a bank export: its data spans more than one program."""
    ctx.write("bank.hex", vscode_export(corpus_bank("bank4"), (0, 3, 7)))
    run_refused(ctx, ["--slot", "1", "bank.hex"],
                "tarvik-cli: bank.hex:34: --slot 1 takes one program, but the data spans "
                "0x0000 to 0x0600, more than one 512-byte block\n")


# --- C headers as bank inputs ---------------------------------------------------------

def arrays_only(header):
    """A header's lines without its comment lines."""
    return [line for line in header.split(b"\r\n") if not line.startswith(b"//")]


def keep_outputs(ctx, name):
    """Renames out.h and out.bin to NAME.h and NAME.bin, so that the next bank
    finds no output in its place."""
    (ctx.tmp / "out.h").rename(ctx.tmp / f"{name}.h")
    (ctx.tmp / "out.bin").rename(ctx.tmp / f"{name}.bin")


def case_header_round_trip(ctx):
    """A bank --bank wrote, read back by --bank, from its header and from its
    image: the same arrays, line for line, and the same image; only the
    comment lines name the new source."""
    bank = corpus_bank("bank2")
    first = run_bank(ctx, assembler_files(ctx, bank, 4, "bank2"), bank)
    keep_outputs(ctx, "first")
    for source in ("first.h", "first.bin"):
        again = run_bank(ctx, [source], bank)
        check(arrays_only(again) == arrays_only(first), f"the arrays differ from {source}'s")
        check((ctx.tmp / "out.bin").read_bytes() == (ctx.tmp / "first.bin").read_bytes(),
              f"the image read from {source} differs from first.bin")
        check(again.startswith(f"// ROM_00: from {source} (all 512 bytes)\r\n".encode()),
              again[:60])
        keep_outputs(ctx, f"again_{source[-1]}")


def convert(ctx, name, locale):
    """tarvik-cli's plain conversion of NAME in a folder of its own, in the
    locale given: the bytes the window writes for the same file in that code
    page. Returns the output's bytes."""
    folder = ctx.tmp / "convert"
    folder.mkdir(exist_ok=True)
    ctx.write(name, (ctx.tmp / name).read_bytes(), folder)
    result = run([*ctx.cli, "-q", name], folder, locale_env(locale))
    check(result.returncode == 0 and not result.stderr,
          f"conversion of {name}: exit {result.returncode}: {result.stderr!r}")
    output = name[:-4] + ".h" if name.endswith(".hex") else name[:-2] + "_c.h"
    return (folder / output).read_bytes()


def case_header_window(ctx):
    """The window's conversion of the vendor IDE's bank (CR LF) and of the
    assembler's UTF-16 header with Japanese comments, in Shift-JIS as on a
    Japanese Windows, read back: each gives its bank."""
    ctx.write("bank.hex", hex_text(corpus_lines("bank1"), "\r\n"))
    ctx.write("bank.h", convert(ctx, "bank.hex", "ja_JP.SJIS"))
    run_bank(ctx, ["bank.h"], corpus_bank("bank1"))
    keep_outputs(ctx, "from_hex")

    bank = corpus_bank("bank4")
    comments = {0: ["// エフェクト・バンク（高機能版）", "/* プログラム 0: ホール */"],
                5: ["// ディレイ、機能は「長め」"]}
    text = "\r\n".join(fv1_header_lines(bank, (2,), comments)) + "\r\n"
    ctx.write("effects.h", b"\xff\xfe" + text.encode("utf-16-le"))
    converted = convert(ctx, "effects.h", "ja_JP.SJIS")
    check("// エフェクト".encode("shift_jis") in converted, "the comments are not in Shift-JIS")
    ctx.write("effects_c.h", converted)
    run_bank(ctx, ["effects_c.h"], bank)


def case_header_vendor(ctx):
    """The assembler's UTF-16 header (FF FE, CR LF, program 5's values on its
    declaration line) gives the image its HEX file gives, and so does the
    same text in UTF-8 behind its mark."""
    bank = corpus_bank("bank5")
    text = "\r\n".join(fv1_header_lines(bank, values_on_declaration=(5,))) + "\r\n"
    ctx.write("effects.hex", hex_text(corpus_lines("bank5"), "\r\n"))
    for name, data in (("effects.h", b"\xff\xfe" + text.encode("utf-16-le")),
                       ("effects8.h", b"\xef\xbb\xbf" + text.encode("utf-8")),
                       ("effects.hex", None)):
        if data is not None:
            ctx.write(name, data)
        run_bank(ctx, [name], bank)
        keep_outputs(ctx, name.replace(".", "_"))


def case_header_from_slot(ctx):
    """Program 3 of one bank's header into slot 0, and programs 1 to 7 of
    another bank's HEX file into their own slots."""
    a, b = corpus_bank("bank1"), corpus_bank("bank3")
    ctx.write("bank.bin", a)
    run_bank(ctx, ["bank.bin"], a)
    keep_outputs(ctx, "old")
    ctx.write("other.hex", hex_text(corpus_lines("bank3")))
    args = ["--from", "3", "--slot", "0", "old.h"]
    for n in range(1, PROGRAMS):
        args += ["--from", str(n), "other.hex"]
    expected = programs_image({0: program(a, 3), **{n: program(b, n) for n in range(1, PROGRAMS)}})
    header = run_bank(ctx, args, expected)
    check(header.startswith(b"// ROM_00: from old.h (all 512 bytes)\r\n"), header[:60])


def case_assembler_binary(ctx):
    """The open-source assembler's binary for slot 4 (-b -p 4): 2,048 zero
    bytes, then the program. --from 4 takes the program alone; with --slot 1
    it goes to slot 1."""
    bank = corpus_bank("bank2")
    ctx.write("prog4.bin", bytes(4 * PROGRAM_SIZE) + program(bank, 4))
    run_bank(ctx, ["--from", "4", "prog4.bin"], programs_image({4: program(bank, 4)}))
    keep_outputs(ctx, "own_slot")
    run_bank(ctx, ["--from", "4", "--slot", "1", "prog4.bin"], programs_image({1: program(bank, 4)}))


# --- property: any cut of an image into records gives the image -----------------------

def random_bank_files(rng, folder, ctx):
    """Writes a random image cut into records of 1 to 255 bytes, some left
    out, some given twice, shuffled over one to six files, each with its own
    line ends, letter case, end record or not, and address records (extended
    linear 0, or an extended segment below the data) before some records.
    Returns the arguments and the expected image."""
    fill = rng.randbytes(4) if rng.random() < 0.3 else NOP
    bank = bytearray(rng.randbytes(BANK_SIZE))
    chunks, address = [], 0
    while address < BANK_SIZE:
        size = min(rng.randint(1, 255), BANK_SIZE - address)
        if rng.random() < 0.08:
            bank[address:address + size] = image({}, fill)[address:address + size]
        else:
            chunks.append((address, bytes(bank[address:address + size])))
            if rng.random() < 0.05:
                chunks.append(chunks[-1])
        address += size
    rng.shuffle(chunks)

    files = [[] for _ in range(rng.randint(1, 6))]
    for chunk in chunks:
        rng.choice(files).append(chunk)
    names = []
    for index, file_chunks in enumerate(files):
        lines, base = [], 0
        for address, data in file_chunks:
            if base > address or rng.random() < 0.2:
                if rng.random() < 0.5:
                    lines.append(EXTENDED_LINEAR_0)
                    base = 0
                else:
                    segment = rng.randint(0, address // 16)
                    lines.append(record(0, 2, segment.to_bytes(2, "big")))
                    base = segment * 16
            lines.append(record(address - base, 0, data))
        lines.append(END)
        text = hex_text(lines, rng.choice(["\n", "\r\n"]), rng.random() < 0.8)
        if rng.random() < 0.3:
            text = text.lower()
        names.append(ctx.write(f"part{index}.{rng.choice(['hex', 'HEX'])}", text, folder))
    rng.shuffle(names)
    args = (["--fill", fill.hex().upper()] if fill != NOP else []) + names
    return args, bytes(bank)


def case_property(ctx):
    for seed in range(50):
        folder = ctx.tmp / f"seed{seed}"
        folder.mkdir()
        args, expected = random_bank_files(random.Random(seed), folder, ctx)
        try:
            run_bank(ctx, args, expected, folder=folder)
        except CaseFailure as failure:
            raise CaseFailure(f"seed {seed} ({' '.join(args)}): {failure}") from None


# --- cases ----------------------------------------------------------------------------

CASES = {
    "vendor_ide": case_vendor_ide,
    **{f"{name}.bank": assembler_case(name, False) for name in ASSEMBLER_CASES},
    **{f"{name}.slots": assembler_case(name, True) for name in ASSEMBLER_CASES},
    "assembler.real_banks": case_assembler_real,
    "vscode_export": case_vscode_export,
    "srec_cat": case_srec_cat,
    "objcopy": case_objcopy,
    "designer": case_designer,
    "ch341a_slot5": case_ch341a,
    "hand_edited_slot0": case_hand_edited,
    "bin.whole": case_bin_whole,
    "bin.slot6": case_bin_slot6,
    "fill.ffffffff": case_fill_ffffffff,
    "fill.byte_order": case_fill_byte_order,
    "odd.lower_case": case_lower_case,
    "odd.utf8_mark": case_utf8_mark,
    "odd.blank_lines": case_blank_lines,
    "odd.no_end_record": case_no_end_record,
    "odd.after_end_record": case_after_end_record,
    "odd.start_address": case_start_address,
    "odd.segment_address": case_segment_address,
    "refused.same_slot": case_refused_same_slot,
    "refused.joined_files": case_refused_joined_files,
    "refused.slot_of_bank": case_refused_slot_of_bank,
    "header.round_trip": case_header_round_trip,
    "header.window": case_header_window,
    "header.vendor": case_header_vendor,
    "header.from_slot": case_header_from_slot,
    "from.assembler_binary": case_assembler_binary,
    "property": case_property,
}


if __name__ == "__main__":
    sys.exit(main(__doc__, CASES, "tarvik-bank.", lambda args, tmp: Context(tmp, args.command),
                  command="the tarvik-cli command"))
