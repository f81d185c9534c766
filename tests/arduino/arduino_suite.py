#!/usr/bin/env python3
"""From a bank to the bytes of a simulated EEPROM.

Every case converts a bank with tarvik-cli and hands the header to
firmware/simulate, which builds the sketch fv1_eeprom_writer with it
as ROM.h and runs it on a simulated Uno whose I2C bus holds our 24LC32A
model. The EEPROM image it writes must be the bank's bytes; the sketch's
serial output must end in the expected line. simulate runs in a folder of
its own with a TMPDIR of its own, and afterwards both must hold exactly what
they held plus the image. Everything happens in a temporary folder that is
removed afterwards.

usage: arduino_suite.py --root SOURCE_DIR --cli TARVIK_CLI --sim FV1_EEPROM_SIM
                        --core CORE_A CASE
       arduino_suite.py --list
"""

import argparse
import os
import re
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "support"))
from header_file import BANK_SIZE, PROGRAM_SIZE, fv1_header_lines  # noqa: E402
from hex_file import srec_hex  # noqa: E402
from suite import CaseFailure, check, run, run_case  # noqa: E402

SUCCESS_LINE = "done: 4096 bytes written and verified"
NO_EEPROM_LINE = ("error: no EEPROM answers at I2C address 0x50; "
                  "check SDA (A4), SCL (A5), pull-ups, A0-A2 and power")


class Context:
    def __init__(self, args, tmp):
        self.root = args.root.resolve()
        self.data = self.root / "tests" / "data"
        self.tmp = tmp
        self.cli = args.cli
        self.sim = args.sim
        self.core = args.core
        self.simulate_program = self.root / "firmware" / "simulate"

    def bank(self, name):
        return (self.data / f"{name}.bin").read_bytes()


def convert(ctx, path):
    """tarvik-cli on one file of the temporary folder."""
    result = run([ctx.cli, "-q", path.name], path.parent)
    check(result.returncode == 0 and not result.stderr,
          f"tarvik-cli exit {result.returncode}: {result.stderr!r}")


def files_in(folder):
    return sorted(p.relative_to(folder).as_posix() for p in folder.rglob("*"))


class Simulation:
    def __init__(self, returncode, stdout, stderr, image):
        self.returncode = returncode
        self.stdout = stdout
        self.stderr = stderr
        self.image = image

    def lines(self):
        return self.stdout.splitlines()

    def describe(self):
        return f"exit {self.returncode}\nstdout:\n{self.stdout}\nstderr:\n{self.stderr}"


def snapshot(folder):
    """Every entry of the folder: a link's target, a file's bytes and mode."""
    entries = {}
    for path in sorted(folder.iterdir()):
        if path.is_symlink():
            entries[path.name] = ("link", os.readlink(path))
        else:
            entries[path.name] = ("file", path.read_bytes(), path.stat().st_mode)
    return entries


def simulate(ctx, header, options=(), image="eeprom.bin", before=None):
    """Runs simulate on a copy of the header, ROM.h, in a folder of its own
    that holds the files `before` gives (name: bytes, or a Path for a link to
    it), with a TMPDIR of its own. Checks that it wrote nothing but the image
    and left its temporary folder empty; .image is what eeprom.bin holds
    afterwards and .changed whether the folder's other entries changed."""
    work = ctx.tmp / "work"
    private_tmp = ctx.tmp / "tmpdir"
    work.mkdir()
    private_tmp.mkdir()
    (work / "ROM.h").write_bytes(header.read_bytes())
    for name, content in (before or {}).items():
        if isinstance(content, Path):
            (work / name).symlink_to(content)
        else:
            (work / name).write_bytes(content)
    earlier = snapshot(work)
    env = dict(os.environ, TMPDIR=str(private_tmp), FV1_EEPROM_SIM=str(ctx.sim),
               ARDUINO_CORE_A=str(ctx.core), LC_ALL="C")
    result = run([ctx.simulate_program, *options, "ROM.h", image], work, env)
    stdout, stderr = result.stdout.decode(errors="replace"), result.stderr.decode(errors="replace")
    later = snapshot(work)
    check(set(later) <= set(earlier) | {"eeprom.bin"},
          f"simulate left {sorted(later)} in its folder\n{stderr}")
    check(files_in(private_tmp) == [], f"simulate left {files_in(private_tmp)} in TMPDIR")
    image_bytes = later["eeprom.bin"][1] if "eeprom.bin" in later else None
    sim = Simulation(result.returncode, stdout, stderr, image_bytes)
    sim.unchanged = earlier == later
    sim.kept = {name: later.get(name) == entry for name, entry in earlier.items()}
    for folder in (work, private_tmp):
        for path in sorted(folder.rglob("*"), reverse=True):
            path.unlink()
        folder.rmdir()
    return sim


def check_written(sim, bank):
    """The run succeeded, printed the success line and its time, and the
    image is the bank."""
    check(sim.returncode == 0, sim.describe())
    lines = sim.lines()
    check(len(lines) >= 2 and lines[-2] == SUCCESS_LINE, sim.describe())
    time = re.fullmatch(r"simulated time: (\d+\.\d{3}) s", lines[-1])
    check(time, f"no simulated time:\n{sim.describe()}")
    check(sim.image == bank, "the EEPROM image differs from the bank"
          + (f" first at 0x{first_difference(sim.image, bank):03X}" if sim.image else ""))
    print(f"simulated time to write and verify {len(bank)} bytes: {time[1]} s")


def first_difference(a, b):
    return next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))


# --- cases ------------------------------------------------------------------------

def bank_case(name):
    def case(ctx):
        """The bank's HEX file as the assembler wrote it, through tarvik-cli."""
        path = ctx.tmp / f"{name}.hex"
        path.write_bytes((ctx.data / f"{name}.hex").read_bytes())
        convert(ctx, path)
        check_written(simulate(ctx, ctx.tmp / f"{name}.h"), ctx.bank(name))
    return case


def case_utf16_header(ctx):
    """A UTF-16LE header of the assembler's shape (FF FE mark, CR LF) through
    tarvik-cli's header mode."""
    bank = ctx.bank("bank5")
    text = "\r\n".join(fv1_header_lines(bank, values_on_declaration=(5,))) + "\r\n"
    path = ctx.tmp / "effects.h"
    path.write_bytes(b"\xff\xfe" + text.encode("utf-16-le"))
    convert(ctx, path)
    check_written(simulate(ctx, ctx.tmp / "effects_c.h"), bank)


def case_corrupt_byte(ctx):
    """The model stores one byte with a bit flipped; the sketch's read-back
    names it. The run failed, so no image is written."""
    bank = ctx.bank("bank3")
    address = 0x5A7
    path = ctx.tmp / "bank3.hex"
    path.write_bytes((ctx.data / "bank3.hex").read_bytes())
    convert(ctx, path)
    sim = simulate(ctx, ctx.tmp / "bank3.h", ["--corrupt", f"0x{address:03X}"])
    expected = bank[address]
    line = (f"error: address 0x{address:04X} holds 0x{expected ^ 1:02X}, "
            f"expected 0x{expected:02X}")
    check(sim.returncode == 1, sim.describe())
    lines = sim.lines()
    check(len(lines) >= 3 and lines[-3:-1] == ["verifying", line]
          and lines[-1].startswith("simulated time: "), sim.describe())
    check(sim.image is None, "an image was written after the check failed")


def case_no_eeprom(ctx):
    """Nothing answers on the bus: the sketch's acknowledge polling gives up
    and says so."""
    path = ctx.tmp / "bank1.hex"
    path.write_bytes((ctx.data / "bank1.hex").read_bytes())
    convert(ctx, path)
    sim = simulate(ctx, ctx.tmp / "bank1.h", ["--no-eeprom"])
    lines = sim.lines()
    check(sim.returncode == 1 and len(lines) == 3 and lines[1] == NO_EEPROM_LINE,
          sim.describe())
    check(sim.image is None, "an image was written after the sketch failed")


# name: (options, the image operand, files beside ROM.h, exit status)
OLD_IMAGE = bytes(range(256)) * 16
KEPT_FILES = {
    "image is the header": ([], "ROM.h", {}, 2),
    "image links to the header": ([], "eeprom.bin", {"eeprom.bin": Path("ROM.h")}, 2),
    "no EEPROM": (["--no-eeprom"], "eeprom.bin", {"eeprom.bin": OLD_IMAGE}, 1),
    "corrupt byte": (["--corrupt", "0x5A7"], "eeprom.bin", {"eeprom.bin": OLD_IMAGE}, 1),
}


def case_keeps_files(ctx):
    """A run that fails writes no image: an existing one, or the header given
    as the image, stays byte for byte as it was."""
    path = ctx.tmp / "bank3.hex"
    path.write_bytes((ctx.data / "bank3.hex").read_bytes())
    convert(ctx, path)
    for name, (options, image, before, status) in KEPT_FILES.items():
        sim = simulate(ctx, ctx.tmp / "bank3.h", options, image, before)
        check(sim.returncode == status, f"{name}: {sim.describe()}")
        check(sim.unchanged, f"{name}: files changed: {sim.kept}")
        if status == 2:
            check(sim.stderr.startswith(f"simulate: {image} is the header itself; the EEPROM "
                                        "image needs a name of its own\nusage: simulate "),
                  f"{name}: {sim.stderr}")


# name: (bank bytes from the context, what the compiler must say)
BAD_HEADERS = {
    # Five programs: ROM_05 to ROM_07 are missing.
    "five_programs": (lambda c: c.bank("bank1")[:5 * PROGRAM_SIZE],
                      "error: 'ROM_05' was not declared in this scope"),
    # One record short: ROM_07 holds 508 bytes.
    "short_program": (lambda c: c.bank("bank2")[:-4],
                      "error: static assertion failed: ROM_07 in ROM.h must hold 512 bytes"),
}


def case_bad_header(ctx):
    """A header without all eight full arrays does not compile; nothing is
    simulated and no image is written."""
    for name, (make_bank, message) in BAD_HEADERS.items():
        convert(ctx, srec_hex(ctx, name, make_bank(ctx)))
        sim = simulate(ctx, ctx.tmp / f"{name}.h")
        check(sim.returncode == 1 and sim.image is None and sim.stdout == "",
              f"{name}: {sim.describe()}")
        check(message in sim.stderr, f"{name}: the compiler did not say {message!r}:\n"
                                     f"{sim.stderr}")
        check(sim.stderr.rstrip().endswith("simulate: the sketch does not compile with "
                                           "ROM.h as its ROM.h"), f"{name}: {sim.stderr}")


def case_time_limit(ctx):
    """A run that reaches the bound of simulated time before the final line
    fails and says so; the image holds what was written by then."""
    header = ctx.tmp / "bank4.hex"
    header.write_bytes((ctx.data / "bank4.hex").read_bytes())
    convert(ctx, header)
    build = ctx.tmp / "build"
    result = run(["make", "-s", "-C", ctx.root / "firmware", "writer", f"BUILD={build}",
                  f"ROM_H={ctx.tmp / 'bank4.h'}", f"CORE_A={ctx.core}"], ctx.tmp)
    check(result.returncode == 0, result.stderr.decode(errors="replace"))
    # Program 0 takes about 0.19 s, program 1 as long again.
    result = run([ctx.sim, "--limit", "0.25", build / "fv1_eeprom_writer.elf", "eeprom.bin"],
                 ctx.tmp)
    stdout, stderr = result.stdout.decode(), result.stderr.decode()
    check(result.returncode == 1 and stderr == "fv1-eeprom-sim: the sketch printed no final "
          "line within 0.25 s of simulated time\n", f"exit {result.returncode}: {stderr}")
    check(stdout.splitlines()[-1] == "program 0 written", stdout)
    image = (ctx.tmp / "eeprom.bin").read_bytes()
    bank = ctx.bank("bank4")
    check(len(image) == BANK_SIZE and image[:PROGRAM_SIZE] == bank[:PROGRAM_SIZE]
          and image[2 * PROGRAM_SIZE:] == b"\xff" * (BANK_SIZE - 2 * PROGRAM_SIZE),
          "the image is not program 0, part of program 1 and erased bytes")


CASES = {
    **{f"bank.{name}": bank_case(name) for name in ["bank1", "bank2", "bank3", "bank4", "bank5"]},
    "header.utf16": case_utf16_header,
    "check.corrupt_byte": case_corrupt_byte,
    "check.no_eeprom": case_no_eeprom,
    "check.bad_header": case_bad_header,
    "check.keeps_files": case_keeps_files,
    "check.time_limit": case_time_limit,
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--list", action="store_true", help="list the cases")
    parser.add_argument("--root", type=Path, help="the source folder")
    parser.add_argument("--cli", type=Path, help="tarvik-cli")
    parser.add_argument("--sim", type=Path, help="fv1-eeprom-sim")
    parser.add_argument("--core", type=Path, help="the Arduino core, core.a")
    parser.add_argument("case", nargs="?", choices=sorted(CASES))
    args = parser.parse_args()
    if args.list:
        print("\n".join(CASES))
        return 0
    if not (args.root and args.cli and args.sim and args.core and args.case):
        parser.error("--root, --cli, --sim, --core and CASE are needed")
    return run_case(args.case, "tarvik-arduino.",
                    lambda tmp: CASES[args.case](Context(args, tmp)))


if __name__ == "__main__":
    sys.exit(main())
