#!/usr/bin/env python3
"""tarvik-cli --install-programmer against a simulated Uno that carries its
boot loader (Optiboot built from Debian's source, at 0x7E00).

Every case starts fv1-programmer-sim with the boot loader, and a sketch or
none, in a temporary folder; its serial line is a pseudo-terminal that the
link `port` there names, and the board resets into its boot loader when the
port opens. The flash's bytes are read back with Debian's avrdude (always
under timeout: avrdude 7.1 spins forever when the port goes during its
sync) and compared with fv1_programmer.hex, the boot loader and erased
flash; then --flash and --read must work with the firmware installed.

With --wine, tarvik-cli is tarvik-cli.exe run by wine-run, its COM9 the
simulator's pseudo-terminal (the cases that say so).

usage: install_suite.py --sim FV1_PROGRAMMER_SIM --optiboot OPTIBOOT_ELF
                        --hex FV1_PROGRAMMER_HEX [--core CORE_A] [--wine WINE_RUN]
                        --cli TARVIK_CLI CASE
       install_suite.py --list [--wine]
"""

import argparse
import os
import re
import select
import shutil
import subprocess
import sys
import time
import tty
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "support"))
from programmer_suite import (ScriptSimulator, SilentLine, Simulator, run_cli, snapshot,  # noqa: E402
                              writer_sketch)
from suite import check, run_case  # noqa: E402

FLASH = 0x8000
BOOT_SECTION = 0x7E00
NO_BOOT_LOADER = ("tarvik-cli: {port}: no boot loader answers within 10 s at 115200 or 57600 "
                  "baud; press the Uno's reset button just before you run this, or it is not "
                  "an Uno\n")


def hex_bytes(path):
    """The data bytes of an Intel HEX file, by address."""
    data, base = {}, 0
    for line in path.read_text().split():
        record = bytes.fromhex(line[1:])
        count, address, kind = record[0], record[1] << 8 | record[2], record[3]
        if kind == 0:
            for i in range(count):
                data[base + address + i] = record[4 + i]
        elif kind in (2, 4):
            base = (record[4] << 8 | record[5]) << (4 if kind == 2 else 16)
    return data


def boot_section(elf, tmp):
    """The boot loader's code, as the simulated Uno holds it from 0x7E00."""
    code = tmp / "optiboot.bin"
    subprocess.run(["avr-objcopy", "-j", ".text", "-O", "binary", str(elf), str(code)],
                   check=True)
    data = code.read_bytes()
    code.unlink()
    return {BOOT_SECTION + i: value for i, value in enumerate(data)}


def sketch_bytes(elf, tmp):
    """A sketch's flash bytes, as avrdude would upload them."""
    code = tmp / "sketch.hex"
    subprocess.run(["avr-objcopy", "-O", "ihex", "-R", ".eeprom", str(elf), str(code)], check=True)
    data = hex_bytes(code)
    code.unlink()
    return data


def flash_after(ctx, sketch):
    """The flash after the install: the sketch that was there, every page the
    firmware has bytes in written whole (erased where it has none), the boot
    loader as it was."""
    image = bytearray(b"\xff" * FLASH)
    for address, value in (sketch_bytes(sketch, ctx.tmp) if sketch else {}).items():
        image[address] = value
    for page in {address - address % 128 for address in ctx.programmer}:
        image[page:page + 128] = b"\xff" * 128
    for part in (ctx.programmer, ctx.optiboot):
        for address, value in part.items():
            image[address] = value
    return bytes(image)


class Context:
    def __init__(self, args, tmp):
        self.tmp = tmp
        self.sim = args.sim
        self.boot_loader = args.optiboot
        self.firmware = None
        self.core = args.core
        self.cli = args.cli
        self.wine = args.wine
        self.data = Path(__file__).resolve().parents[1] / "data"
        self.programmer = hex_bytes(args.hex)
        self.optiboot = boot_section(args.optiboot, tmp)


class Uno(Simulator):
    """The simulated Uno with its boot loader and `sketch` (None: bare)."""

    def __init__(self, ctx, sketch=None, options=()):
        super().__init__(ctx, options)
        self.command = [ctx.sim, "--eeprom", ctx.tmp / "eeprom.bin", "--reset-on-open",
                        "--boot-loader", ctx.boot_loader, *options, self.link]
        if sketch:
            self.command.append(sketch)


class BareUno(ScriptSimulator):
    """firmware/simulate-programmer --bare, as the README has it: a board
    that holds only its boot loader."""

    def __init__(self, ctx):
        super().__init__(ctx, ["--bare"])
        self.env["FV1_OPTIBOOT_ELF"] = str(ctx.boot_loader)


def avrdude_flash(ctx):
    """The flash as avrdude -c arduino reads it through the boot loader."""
    target = ctx.tmp / "flash.bin"
    done = subprocess.run(["timeout", "90", "avrdude", "-q", "-c", "arduino", "-P",
                           str(ctx.tmp / "port"), "-b", "115200", "-p", "m328p",
                           "-U", f"flash:r:{target}:r"], capture_output=True)
    check(done.returncode == 0, f"avrdude: {done.stderr.decode(errors='replace')[-400:]}")
    data = target.read_bytes()
    target.unlink()
    return data + b"\xff" * (FLASH - len(data))  # avrdude leaves erased bytes at the end off


def port_of(ctx, line):
    """The port's name for tarvik-cli, and the terminal behind it."""
    return ("COM9" if ctx.wine else str(line.link)), line.terminal


def install(ctx, line, status=0, err="", locale="C.UTF-8", bar=False):
    """--install-programmer; with `bar`, standard error is a terminal, which
    shows a progress bar of the bytes written and read back, and nothing else."""
    port, terminal = port_of(ctx, line)
    code, out, error = run_cli(ctx, ["--install-programmer", "PORT"], port, terminal,
                               locale=locale, stderr_terminal=(0, False) if bar else None)
    installed = (f"{port}: programmer firmware installed ({len(ctx.programmer)} bytes, "
                 "protocol version 1)\n")
    if bar:
        total = 2 * 128 * len({address // 128 for address in ctx.programmer})
        check(re.fullmatch(rf"(\r\[[#-]{{32}}\] \d+/{total} bytes\r)+\r +\r", error)
              and f"\r[{'#' * 32}] {total}/{total} bytes" in error, f"progress bar: {error!r}")
        error = ""
    check((code, out, error) == (status, installed if status == 0 else "", err.format(port=port)),
          f"--install-programmer: exit {code}, out {out!r}, err {error!r}")


def programmer_works(ctx, line):
    """The installed firmware writes and reads the EEPROM."""
    port, terminal = port_of(ctx, line)
    bank = (ctx.data / "bank1.bin").read_bytes()
    shutil.copy(ctx.data / "bank1.hex", ctx.tmp / "bank1.hex")
    code, out, err = run_cli(ctx, ["--flash", "PORT", "bank1.hex"], port, terminal)
    check(code == 0 and err == "", f"--flash: exit {code}, {out!r} {err!r}")
    code, out, err = run_cli(ctx, ["-q", "--read", "PORT", "read.bin"], port, terminal)
    check(code == 0 and (ctx.tmp / "read.bin").read_bytes() == bank, f"--read: {code} {err!r}")


def installed_board(ctx, sketch=None, damage=None):
    """Installs onto the board; with `damage`, the first install fails with
    a page that reads back wrong (said in Japanese), and the second one works."""
    board = BareUno(ctx) if sketch is None and damage is None else Uno(
        ctx, sketch, ["--damage", str(damage)] if damage else ())
    with board as uno:
        if damage:
            install(ctx, uno, 1, "tarvik-cli: {port}: 0x0180のフラッシュのページを読み返すと"
                                 "書いた内容と違います。もう一度実行してください\n",
                    locale="ja_JP.UTF-8")
        install(ctx, uno, bar=sketch is not None)
        expected = flash_after(ctx, sketch)
        flash = avrdude_flash(ctx)
        wrong = next((i for i in range(FLASH) if flash[i] != expected[i]), None)
        check(wrong is None, f"the flash differs at 0x{wrong or 0:04X}")
        programmer_works(ctx, uno)


def bare(ctx):
    installed_board(ctx)


def writer(ctx):
    installed_board(ctx, writer_sketch(ctx))


def again_after_a_failure(ctx):
    # Byte 479 from the host lies in the data of the fourth page (0x0180),
    # whether one sync or a few went before it.
    installed_board(ctx, damage=479)


def line_drops(ctx):
    # The board is unplugged in the middle of the fourth page: the firmware
    # is incomplete, and another install mends it.
    with Uno(ctx, None, ["--unplug-after", "479"]) as uno:
        install(ctx, uno, 1, "tarvik-cli: {port}: the line dropped; the Uno's firmware is now "
                             "incomplete: running the install again mends it\n")


def no_boot_loader(ctx):
    with SilentLine(ctx) as line:
        before = snapshot(ctx.tmp, {"port"})
        install(ctx, line, 1, NO_BOOT_LOADER)
        check(snapshot(ctx.tmp, {"port"}) == before, "files in the folder changed")


def written_at_the_open(ctx):
    """A host that writes a sync as it opens the port: the board is still
    starting up after the reset the opening gave it, so the sync is lost
    whole and the boot loader answers the next one. (Half a sync would leave
    it out of step, and a bare board dead until the next reset.) Whether the
    simulator sees the opening before the bytes is a matter of luck: three
    openings, each resetting the board again."""
    SYNC, IN_SYNC = b"\x30\x20", b"\x14\x10"
    with BareUno(ctx) as uno:
        for opening in range(3):
            port = os.open(uno.link, os.O_RDWR | os.O_NOCTTY)
            try:
                tty.setraw(port)
                os.write(port, SYNC)
                answers, start, again = b"", time.monotonic(), True
                while time.monotonic() < start + 1.2:
                    if again and time.monotonic() > start + 0.5:
                        os.write(port, SYNC)
                        again = False
                    if select.select([port], [], [], 0.02)[0]:
                        answers += os.read(port, 64)
            finally:
                os.close(port)
            # Two answers when the host was slow enough to write after the
            # start-up.
            check(answers in (IN_SYNC, 2 * IN_SYNC),
                  f"opening {opening + 1}: the boot loader answered {answers!r}")
            time.sleep(0.2)  # the board sees the port closed


# Each case, and whether it runs under Wine too.
CASES = {"bare": (bare, True), "writer_sketch": (writer, False),
         "again_after_a_failure": (again_after_a_failure, False),
         "line_drops": (line_drops, False), "no_boot_loader": (no_boot_loader, True),
         "written_at_the_open": (written_at_the_open, False)}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--list", action="store_true", help="list the cases")
    for name in ["--sim", "--optiboot", "--hex", "--core", "--wine", "--cli"]:
        parser.add_argument(name, type=Path)
    parser.add_argument("case", nargs="?")
    args = parser.parse_args()
    names = [name for name, (_, wine) in CASES.items() if wine or not args.wine]
    if args.list:
        print("\n".join(names))
        return 0
    if not (args.sim and args.optiboot and args.hex and args.cli and args.case in names):
        parser.error("--sim, --optiboot, --hex, --cli and a CASE of --list are needed")
    return run_case(args.case, "tarvik-install.",
                    lambda tmp: CASES[args.case][0](Context(args, tmp)))


if __name__ == "__main__":
    sys.exit(main())
