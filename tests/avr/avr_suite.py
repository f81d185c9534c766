#!/usr/bin/env python3
"""tarvik-cli's headers as AVR firmware sees them.

Every case makes its inputs with a producer of its own (srec_cat for Intel HEX,
Python's codecs for UTF-16 and UTF-8 headers, the corpus banks' records split
per program for --bank), converts them with tarvik-cli, compiles the header
with avr-gcc into a small program that reads every array, links it, and reads
the arrays back from the ELF (avr-nm -S for address and size, avr-objcopy for
the flash image). The bytes must be the bank's bytes,
512 per array, in order. Everything happens in a temporary folder that is
removed afterwards.

usage: avr_suite.py --root SOURCE_DIR CASE -- TARVIK_CLI_COMMAND...
       avr_suite.py --list
The command after "--" converts the files named after it; it may be a runner
such as tests/wine/wine-run followed by tarvik-cli.exe.
"""

import random
import re
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "support"))
from header_file import PROGRAM_SIZE, ROW_VALUES, fv1_header_lines  # noqa: E402
from hex_file import srec_hex  # noqa: E402
from suite import CaseFailure, check, locale_env, main, run  # noqa: E402

AVR_FLAGS = ["-mmcu=atmega328p", "-Os", "-Wall", "-Wextra", "-Werror"]


class Context:
    def __init__(self, root, tmp, cli):
        self.root = root
        self.data = root / "tests" / "data"
        self.tmp = tmp
        self.cli = cli

    def bank(self, name):
        return (self.data / f"{name}.bin").read_bytes()


# --- producing inputs -------------------------------------------------------

def write_header(ctx, name, lines, encoding, bom, line_end):
    text = line_end.join(lines) + line_end
    marks = {"utf-16-le": b"\xff\xfe", "utf-8": b"\xef\xbb\xbf"}
    path = ctx.tmp / name
    path.write_bytes((marks[encoding] if bom else b"") + text.encode(encoding))
    return path


# --- converting, compiling, reading back -------------------------------------

def convert(ctx, names, locale="C.UTF-8"):
    """Runs the converter on the named files of the temporary folder. Its
    warnings are tested elsewhere (-q keeps them out); a runner such as Wine
    may talk on stderr, but the converter itself must not fail."""
    result = run([*ctx.cli, "-q", *names], ctx.tmp, locale_env(locale))
    quiet = not result.stderr if len(ctx.cli) == 1 else b"tarvik-cli" not in result.stderr
    check(result.returncode == 0 and quiet,
          f"tarvik-cli exit {result.returncode}: {result.stderr!r}")


def array_names(header):
    return [m.decode() for m in
            re.findall(rb"^const unsigned char (ROM_\d+)\[\] PROGMEM = \{", header.read_bytes(),
                       re.MULTILINE)]


def compile_program(ctx, header, flags=AVR_FLAGS):
    """Compiles a program that reads every ROM_nn array of the header with
    pgm_read_byte (so the linker keeps them all) and links it. Returns the ELF
    path, or raises with the compiler's messages. Any message is a failure."""
    names = array_names(header)
    check(names, f"{header.name} declares no ROM_nn array")
    stem = header.name.removesuffix(".h")
    source = ctx.tmp / f"{stem}_reader.cpp"
    source.write_text(
        "#include <avr/pgmspace.h>\n#include <stdint.h>\n"
        f'#include "{header.name}"\n\n'
        f"static const unsigned char* const kArrays[] = {{{', '.join(names)}}};\n"
        f"static const uint16_t kSizes[] = {{{', '.join('sizeof ' + n for n in names)}}};\n"
        "volatile uint8_t sink;\n\n"
        "int main() {\n"
        "    for (uint8_t a = 0; a < sizeof kSizes / sizeof kSizes[0]; ++a) {\n"
        "        for (uint16_t i = 0; i < kSizes[a]; ++i) sink = pgm_read_byte(kArrays[a] + i);\n"
        "    }\n"
        "    return 0;\n"
        "}\n")
    obj, elf = f"{stem}.o", f"{stem}.elf"
    result = run(["avr-gcc", *flags, "-c", source.name, "-o", obj], ctx.tmp)
    check(result.returncode == 0 and not result.stderr,
          f"avr-gcc compile of {header.name}:\n{result.stderr.decode(errors='replace')}")
    result = run(["avr-gcc", "-mmcu=atmega328p", obj, "-o", elf], ctx.tmp)
    check(result.returncode == 0 and not result.stderr,
          f"avr-gcc link:\n{result.stderr.decode(errors='replace')}")
    return ctx.tmp / elf


def read_arrays(elf):
    """Returns {"ROM_nn": bytes} for every ROM_nn symbol in the ELF's flash."""
    nm = run(["avr-nm", "-S", "--defined-only", elf], elf.parent)
    check(nm.returncode == 0, nm.stderr.decode())
    image = elf.with_suffix(".flash")
    objcopy = run(["avr-objcopy", "-O", "binary", "-j", ".text", elf, image], elf.parent)
    check(objcopy.returncode == 0, objcopy.stderr.decode())
    flash = image.read_bytes()
    arrays = {}
    for line in nm.stdout.decode().splitlines():
        # C++ gives the arrays internal linkage: _ZL6ROM_00.
        m = re.fullmatch(r"([0-9a-f]+) ([0-9a-f]+) [tT] (?:_ZL\d+)?(ROM_\d+)", line)
        if m:
            address, size = int(m[1], 16), int(m[2], 16)
            check(address + size <= len(flash), f"{m[3]} lies outside .text")
            check(m[3] not in arrays, f"{m[3]} appears twice")
            arrays[m[3]] = flash[address:address + size]
    return arrays


def expected_arrays(bank):
    return {f"ROM_{i // PROGRAM_SIZE:02d}": bank[i:i + PROGRAM_SIZE]
            for i in range(0, len(bank), PROGRAM_SIZE)}


def check_arrays(elf, expected):
    arrays = read_arrays(elf)
    check(sorted(arrays) == sorted(expected),
          f"arrays {sorted(arrays)}, expected {sorted(expected)}")
    for name, want in expected.items():
        got = arrays[name]
        if got != want:
            first = next((i for i, (a, b) in enumerate(zip(got, want)) if a != b),
                         min(len(got), len(want)))
            raise CaseFailure(f"{name}: {len(got)} bytes, expected {len(want)}; "
                              f"first difference at offset {first}")


def check_bank_header(ctx, header, bank):
    check_arrays(compile_program(ctx, header), expected_arrays(bank))


# --- HEX mode -----------------------------------------------------------------

def random_bank(size):
    return random.Random(20261215).randbytes(size)


# name: (bank from the context, srec_cat options, CR LF line ends)
HEX_CASES = {
    "one_program": (lambda c: c.bank("bank1")[:PROGRAM_SIZE], (), False),
    "eight_programs": (lambda c: c.bank("bank1"), (), False),
    "eight_programs_crlf": (lambda c: c.bank("bank2"), (), True),
    "nine_programs": (lambda c: c.bank("bank3") + c.bank("bank2")[:PROGRAM_SIZE], (), True),
    "all_zero": (lambda c: bytes(4096), (), False),
    "all_ff": (lambda c: b"\xff" * 4096, (), True),
    "random": (lambda c: random_bank(3 * PROGRAM_SIZE), (), False),
    # A type-05 record is 19 characters long like a data record; it is skipped.
    "start_address": (lambda c: c.bank("bank3"), ("-execution-start-address=0x0010",), True),
    # Loaded at 0xF800, the bank crosses 64 KB: a second type-04 record sits
    # between its data records.
    "extended_address": (lambda c: c.bank("bank2"), ("-offset", "0xF800"), False),
}

# What a case's HEX must contain for it to test anything.
HEX_MARKERS = {
    "start_address": re.compile(rb"^:0400000500000010E7\r?$", re.MULTILINE),
    "extended_address": re.compile(rb"^:020000040001F9\r?\n:04000000", re.MULTILINE),
}


def hex_case(name):
    def case(ctx):
        make_bank, options, crlf = HEX_CASES[name]
        bank = make_bank(ctx)
        path = srec_hex(ctx, "bank", bank, options, crlf)
        if name in HEX_MARKERS:
            check(HEX_MARKERS[name].search(path.read_bytes()), "srec_cat output lacks the record")
        convert(ctx, ["bank.hex"])
        check_bank_header(ctx, ctx.tmp / "bank.h", bank)
    return case


def case_fv1_assembler_hex(ctx):
    """The HEX as the FV-1 assembler wrote it, with its own records."""
    (ctx.tmp / "bank1.hex").write_bytes((ctx.data / "bank1.hex").read_bytes())
    convert(ctx, ["bank1.hex"])
    check_bank_header(ctx, ctx.tmp / "bank1.h", ctx.bank("bank1"))


def case_non_hex_digit(ctx):
    """A record with a non-hexadecimal digit is copied into its row; avr-gcc
    rejects the header and names the row's line."""
    bank = ctx.bank("bank1")
    path = srec_hex(ctx, "bank", bank)
    lines = path.read_bytes().split(b"\n")
    record = 200  # in ROM_01; line 0 of the HEX is the type-04 record
    bad = bytearray(lines[record + 1])
    bad[10] = ord("G")
    lines[record + 1] = bytes(bad)
    path.write_bytes(b"\n".join(lines))
    convert(ctx, ["bank.hex"])
    # Header lines: declaration, 128 rows, then "};" and the next declaration
    # before every further group of 128.
    line = record + 2 + 2 * (record // 128)
    result = run(["avr-gcc", *AVR_FLAGS, "-x", "c++", "-include", "avr/pgmspace.h",
                  "-c", "bank.h", "-o", "bank.o"], ctx.tmp)
    messages = result.stderr.decode(errors="replace")
    check(result.returncode == 1, f"avr-gcc exit {result.returncode}:\n{messages}")
    error_lines = set(re.findall(r"^bank\.h:(\d+):\d+: error:", messages, re.MULTILINE))
    check(error_lines == {str(line)}, f"errors name lines {error_lines}, expected {line}:\n"
                                      f"{messages}")
    check(not (ctx.tmp / "bank.o").exists(), "an object was written")


# --- header mode --------------------------------------------------------------

# name: (bank, encoding, byte-order mark, line end)
HEADER_CASES = {
    "utf16le_bom": ("bank2", "utf-16-le", True, "\r\n"),
    "utf16le_no_bom": ("bank3", "utf-16-le", False, "\n"),
    "utf8_bom": ("bank1", "utf-8", True, "\r\n"),
}


def header_case(name):
    def case(ctx):
        bank_name, encoding, bom, line_end = HEADER_CASES[name]
        bank = ctx.bank(bank_name)
        # Program 3 starts its values on the declaration line; they are kept.
        lines = fv1_header_lines(bank, values_on_declaration=(3,))
        write_header(ctx, "prog.h", lines, encoding, bom, line_end)
        convert(ctx, ["prog.h"])
        check_bank_header(ctx, ctx.tmp / "prog_c.h", bank)
    return case


# --- Japanese comments ---------------------------------------------------------

# None of these ends a "//" comment with a 0x5C byte in Shift-JIS; 能 (94 5C)
# stands inside a line.
JAPANESE_COMMENTS = {
    0: ["// エフェクト・バンク：ホールとプレート", "/* プログラム 0: ホール・リバーブ（長め） */"],
    1: ["// プログラム 1: 機能は「ディレイ」です"],
}
# A "//" comment that ends in 能: in Shift-JIS its last byte is 0x5C, a
# backslash that joins the next line, the next row of values, to the comment.
TRAILING_COMMENT = "// 高機能"

# name: (locale for a native run or None for a runner's own, encoding or None
# for "?" in place of every non-ASCII character)
JAPANESE_CASES = {
    "shift_jis_locale": ("ja_JP.SJIS", "shift_jis"),
    "utf8_locale": ("ja_JP.UTF-8", "utf-8"),
    "ascii_locale": ("C", None),
    "cp932_runner": (None, "cp932"),  # tarvik-cli.exe under Wine, code page 932
}


def narrow(text, encoding):
    if encoding is None:
        return "".join(c if ord(c) < 0x80 else "?" for c in text).encode("ascii")
    return text.encode(encoding)


def japanese_case(name):
    def case(ctx):
        locale, encoding = JAPANESE_CASES[name]
        if locale == "ja_JP.SJIS":
            check(run(["locale", "-a"], ctx.tmp).stdout.count(b"ja_JP.sjis\n"),
                  "locale ja_JP.SJIS missing (scripts/test generates it)")
        bank = ctx.bank("bank3")[:2 * PROGRAM_SIZE]
        lines = fv1_header_lines(bank, comments=JAPANESE_COMMENTS)
        write_header(ctx, "effects.h", lines, "utf-16-le", True, "\r\n")
        trailing = fv1_header_lines(bank[:PROGRAM_SIZE])
        joined = trailing.index("const unsigned char prog0[] = {") + 1
        trailing[joined] += " " + TRAILING_COMMENT
        write_header(ctx, "trailing.h", trailing, "utf-16-le", True, "\r\n")
        convert(ctx, ["effects.h", "trailing.h"], locale or "C.UTF-8")

        # The comments come out in the code page's bytes, line for line.
        out = (ctx.tmp / "effects_c.h").read_bytes().split(b"\r\n")
        check(len(out) == len(lines) + 1 and out[-1] == b"", "line count differs")
        for index, line in enumerate(lines):
            if line.startswith(("//", "/*")):
                check(out[index] == narrow(line, encoding),
                      f"line {index + 1}: {out[index]!r}, expected {narrow(line, encoding)!r}")
        check_bank_header(ctx, ctx.tmp / "effects_c.h", bank)

        header = ctx.tmp / "trailing_c.h"
        comment_line = header.read_bytes().split(b"\r\n")[joined]
        check(comment_line.endswith(b" " + narrow(TRAILING_COMMENT, encoding)),
              f"comment line {comment_line!r}")
        if not narrow(TRAILING_COMMENT, encoding).endswith(b"\\"):
            check_bank_header(ctx, header, bank[:PROGRAM_SIZE])
            return
        # With -Wall the joined line is an error under -Werror, naming the line.
        try:
            compile_program(ctx, header)
        except CaseFailure as failure:
            message = str(failure)
        else:
            raise CaseFailure("the comment ending in 0x5C compiled without a warning")
        check(f"trailing_c.h:{joined + 1}:" in message and "multi-line comment" in message,
              message)
        # Without -Wall nothing is said, and the row after the comment is gone.
        elf = compile_program(ctx, header, flags=["-mmcu=atmega328p", "-Os"])
        lost = slice(ROW_VALUES, 2 * ROW_VALUES)  # the second row of program 0
        program = bytearray(bank[:PROGRAM_SIZE])
        del program[lost]
        check_arrays(elf, {"ROM_00": bytes(program)})
    return case


# --- bank mode ------------------------------------------------------------------------

def assembler_files(ctx, name):
    """prog0.hex ... prog7.hex as the open-source assembler writes them: one
    program per file at N*0x200, sliced from the corpus bank's records, LF."""
    lines = (ctx.data / f"{name}.hex").read_text(encoding="ascii").splitlines()
    names = []
    for program in range(len(lines) // 128):
        records = lines[program * 128:(program + 1) * 128] + [":00000001FF"]
        (ctx.tmp / f"prog{program}.hex").write_text("\n".join(records) + "\n")
        names.append(f"prog{program}.hex")
    return names


def srec_hex_32(ctx, name):
    """srec_cat's own records from the bank's bytes: 32 to a record."""
    (ctx.tmp / "bank.bin").write_bytes(ctx.bank(name))
    result = run(["srec_cat", "bank.bin", "-Binary", "-o", "bank.hex", "-Intel"], ctx.tmp)
    check(result.returncode == 0, f"srec_cat failed: {result.stderr.decode()}")
    check(re.search(rb"^:20", (ctx.tmp / "bank.hex").read_bytes(), re.MULTILINE),
          "srec_cat wrote no 32-byte record")
    return ["bank.hex"]


# name: (corpus bank, writes the files and returns their names)
BANK_CASES = {
    # The files given in reverse order: every byte goes to its address.
    "per_program_files": ("bank4", lambda c: assembler_files(c, "bank4")[::-1]),
    "srec_cat_32": ("bank5", lambda c: srec_hex_32(c, "bank5")),
}


def bank_case(name):
    def case(ctx):
        bank_name, make_files = BANK_CASES[name]
        convert(ctx, ["--bank", "bank.h", *make_files(ctx)])
        check_bank_header(ctx, ctx.tmp / "bank.h", ctx.bank(bank_name))
    return case


# --- the example Makefile ---------------------------------------------------------

def case_example_makefile(ctx):
    """examples/avr: .hex -> tarvik-cli -> header -> avr-gcc -> ELF."""
    check(len(ctx.cli) == 1, "the example needs tarvik-cli itself, not a runner")
    build = ctx.tmp / "build"
    result = run(["make", "-C", ctx.root / "examples" / "avr", f"BUILD={build}",
                  f"HEX={ctx.data / 'bank1.hex'}", f"TARVIK_CLI={ctx.cli[0]}"], ctx.tmp)
    check(result.returncode == 0, f"make failed:\n{result.stdout.decode()}"
                                  f"{result.stderr.decode()}")
    check(b"warning" not in result.stdout + result.stderr, "warnings from make")
    check_arrays(build / "sketch.elf", expected_arrays(ctx.bank("bank1")))


# --- cases ------------------------------------------------------------------------

CASES = {
    **{f"hex.{name}": hex_case(name) for name in HEX_CASES},
    "hex.fv1_assembler": case_fv1_assembler_hex,
    "hex.non_hex_digit": case_non_hex_digit,
    **{f"header.{name}": header_case(name) for name in HEADER_CASES},
    **{f"japanese.{name}": japanese_case(name) for name in JAPANESE_CASES},
    **{f"bank.{name}": bank_case(name) for name in BANK_CASES},
    "example.makefile": case_example_makefile,
}
# Cases that need a runner command rather than the native tarvik-cli.
RUNNER_CASES = {"japanese.cp932_runner"}


if __name__ == "__main__":
    sys.exit(main(__doc__, CASES, "tarvik-avr.",
                  lambda args, tmp: Context(args.root.resolve(), tmp, args.command),
                  options=[("--root", "the source folder")],
                  listed=lambda name: name not in RUNNER_CASES,
                  command="the converter command"))
