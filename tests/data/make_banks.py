#!/usr/bin/env python3
"""Writes the test banks bank1 ... bank5 (.bin and .hex): banks of eight FV-1
programs whose words are made here, from a fixed seed, in the shapes FV-1
programs have: an initialisation skipped after the first sample (skp run),
LFOs loaded, delay reads and writes, filters in registers, CHO reads, skips
forward to labels, a write to the DACs last, and no-ops after the last
instruction. The programs' lengths are those of real test banks: one of two
instructions, one of all 128, an empty one (bank 2, program 4), eight alike.

The HEX files are as FV-1 assemblers write them: 1,024 records of 4 bytes in
address order, upper case, LF line ends, the end-of-file record last. Tests
that need other shapes (CR LF, 16-byte records, headers) make them from these.

usage: make_banks.py FOLDER    writes the ten files into FOLDER
       make_banks.py --check   the files beside this script are what it writes
"""

import random
import struct
import sys
import tempfile
from pathlib import Path

NOP = 0x00000011
# Instructions in each program of each bank.
LENGTHS = {
    1: [2, 3, 3, 23, 7, 7, 8, 3],
    2: [8, 7, 11, 10, 0, 7, 128, 67],
    3: [3, 3, 68, 75, 13, 12, 15, 16],
    4: [101, 11, 46, 46, 10, 7, 8, 9],
    5: [25, 25, 25, 25, 25, 25, 25, 25],
}
ADCL, ADCR, DACL, DACR = 0x14, 0x15, 0x16, 0x17
POTS = [0x10, 0x11, 0x12]
REGS = list(range(0x20, 0x40))
RUN, ZRC, ZRO, GEZ, NEG = 0x10, 0x08, 0x04, 0x02, 0x01


def word(opcode, *fields):
    value = opcode
    for field, shift in fields:
        value |= field << shift
    return value & 0xFFFFFFFF


def s1_14(rng):
    return rng.choice([0x7FFF, 0x4000, 0x2000, 0xC000, 0x8000, rng.randrange(0x10000)])


def s1_9(rng):
    return rng.choice([0x3FF, 0x200, 0x100, 0x600, rng.randrange(0x800)])


def body_word(rng):
    """One instruction of a program's body."""
    kind = rng.randrange(20)
    reg = rng.choice(REGS + POTS + [ADCL, ADCR])
    if kind < 3:
        return word(0x04, (reg, 5), (s1_14(rng), 16))  # rdax
    if kind < 5:
        return word(0x00, (rng.randrange(32768), 5), (s1_9(rng), 21))  # rda
    if kind < 7:
        return word(rng.choice([0x02, 0x03]), (rng.randrange(32768), 5), (s1_9(rng), 21))  # wra(p)
    if kind < 8:
        return word(rng.choice([0x06, 0x07, 0x08]), (rng.choice(REGS), 5), (s1_14(rng), 16))
    if kind < 9:
        return word(rng.choice([0x05, 0x09]), (reg, 5), (s1_14(rng), 16))  # rdfx, maxx
    if kind < 10:
        return word(0x0A, (rng.choice(REGS + POTS), 5))  # mulx
    if kind < 12:
        return word(rng.choice([0x0B, 0x0C, 0x0D]), (s1_14(rng), 16), (rng.randrange(0x800), 5))
    if kind < 13:
        return word(rng.choice([0x0E, 0x0F, 0x10]), (rng.randrange(1 << 24), 8))  # and, or, xor
    if kind < 15:  # cho rda
        return word(0x14, (rng.randrange(4), 21), (rng.choice([0, 0x02, 0x06, 0x0E]), 24),
                    (rng.randrange(32768), 5))
    if kind < 16:  # cho sof
        return word(0x14, (2, 30), (rng.randrange(4), 21), (rng.choice([0x02, 0x0C, 0x24]), 24),
                    (rng.randrange(0x10000), 5))
    if kind < 17:  # cho rdal
        return word(0x14, (3, 30), (rng.randrange(4), 21), (rng.choice([0, 0x02]), 24))
    if kind < 18:
        return word(0x01, (s1_9(rng), 21))  # rmpa
    if kind < 19:
        return rng.choice([0x0000000E, 0xFFFFFF10, 0x00000009])  # clr, not, absa
    return word(0x13 | 1 << 7, (rng.randrange(2), 6))  # jam


def lfo_load(rng):
    if rng.randrange(2):
        return word(0x12, (rng.randrange(2), 29), (rng.randrange(512), 20),
                    (rng.randrange(32768), 5))
    return word(0x12, (1, 30), (rng.randrange(2), 29), (rng.randrange(0x10000), 13),
                (rng.randrange(4), 5))


def program(rng, length):
    """The words of a program of `length` instructions, padded with no-ops."""
    words = []
    if length >= 6:
        loads = rng.randrange(1, 3)
        words.append(word(0x11, (RUN, 27), (loads, 21)))  # skp run, past the loads
        words += [lfo_load(rng) for _ in range(loads)]
    # The outputs last, where the program has room for them beside one more.
    outputs = [word(0x06, (DACL, 5), (0, 16)), word(0x06, (DACR, 5), (0, 16))]
    tail = outputs[:max(0, min(2, length - len(words) - 1))]
    while len(words) < length - len(tail):
        left = length - len(tail) - len(words)
        if left > 2 and rng.randrange(8) == 0:
            # A skip forward to a label within the program.
            words.append(word(0x11, (rng.choice([ZRC, ZRO, GEZ, NEG, ZRO | GEZ]), 27),
                              (rng.randrange(1, min(left, 63)), 21)))
        else:
            words.append(body_word(rng))
    words += tail
    return words + [NOP] * (128 - len(words))


def bank(number):
    rng = random.Random(f"tarvik test bank {number}")
    return b"".join(struct.pack(">I", w) for length in LENGTHS[number]
                    for w in program(rng, length))


def record(address, data):
    body = bytes([len(data), address >> 8, address & 0xFF, 0]) + data
    return ":" + (body + bytes([-sum(body) & 0xFF])).hex().upper()


def hex_text(data):
    lines = [record(a, data[a:a + 4]) for a in range(0, len(data), 4)] + [":00000001FF"]
    return ("\n".join(lines) + "\n").encode("ascii")


def write(folder):
    for number in LENGTHS:
        data = bank(number)
        (folder / f"bank{number}.bin").write_bytes(data)
        (folder / f"bank{number}.hex").write_bytes(hex_text(data))


def main():
    if sys.argv[1:] == ["--check"]:
        here = Path(__file__).resolve().parent
        with tempfile.TemporaryDirectory() as tmp:
            write(Path(tmp))
            differ = [f.name for f in sorted(Path(tmp).iterdir())
                      if f.read_bytes() != (here / f.name).read_bytes()]
        if differ:
            print(f"make_banks.py writes other bytes than {', '.join(differ)} hold",
                  file=sys.stderr)
            return 1
        print("the banks are what make_banks.py writes")
        return 0
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    write(Path(sys.argv[1]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
