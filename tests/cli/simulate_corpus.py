#!/usr/bin/env python3
"""tarvik-cli --simulate on the shared corpus (../shared/corpus/fv1-audio):
every row of its manifest (the SHA-256 of OUT.wav's samples, and the whole
file where the corpus holds it), the chip checks of the facts sheet on its
test banks, and the LOG and EXP tables. Without the corpus each case says so
and is skipped.

usage: simulate_corpus.py CASE -- TARVIK_CLI [LOG_EXP_TABLE]
       simulate_corpus.py --list [subset]
--list subset names the one case a sanitized build runs.
"""

import csv
import hashlib
import struct
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "support"))
from shared_corpus import shared_corpus  # noqa: E402
from suite import check, locale_env, run, run_case  # noqa: E402

MAX, MIN = (1 << 23) - 1, -(1 << 23)
# The rows a sanitized build runs: the chip's departures from the reference,
# on the noise signal (the unit suite runs the rows held whole, in process).
def in_subset(row):
    return row["judge"] != "reference" and row["signal"] == "signals/noise.wav"



def manifest(corpus):
    with open(corpus / "outputs" / "manifest.tsv", newline="") as file:
        return list(csv.DictReader(file, delimiter="\t"))


def arguments(corpus, row, out):
    args = ["--simulate", corpus / row["signal"], out, "--program", row["program"]]
    for n in range(3):
        if row[f"pot{n}"] != "-":
            args += [f"--pot{n}", row[f"pot{n}"]]
    if row["options"] != "-":
        args += row["options"].split()
    return args + [corpus / row["file"]]


def samples(wav):
    """The data chunk of a WAV file as tarvik writes it (44 bytes before it)."""
    check(wav[:4] == b"RIFF" and wav[8:16] == b"WAVEfmt " and wav[36:40] == b"data", "a WAV file")
    check(struct.unpack("<I", wav[40:44])[0] == len(wav) - 44, "the data chunk's size")
    return wav[44:]


def frames(data):
    """(left, right) words of 24-bit stereo samples."""
    words = [int.from_bytes(data[i:i + 3], "little", signed=True) for i in range(0, len(data), 3)]
    return list(zip(words[0::2], words[1::2]))


def simulate(ctx, args, out):
    result = run([*ctx.cli, *args], ctx.tmp, locale_env())
    check(result.returncode == 0 and result.stderr == b"",
          f"{[str(a) for a in args]}: exit {result.returncode}: {result.stderr.decode()}")
    return (ctx.tmp / out).read_bytes()


def rows_case(select):
    def case(ctx):
        corpus = shared_corpus("fv1-audio")
        rows = [row for row in manifest(corpus) if select(row)]
        check(rows, "rows to run")
        failed = []
        for row in rows:
            wav = simulate(ctx, arguments(corpus, row, "out.wav"), "out.wav")
            data = samples(wav)
            what = f"{row['file']} {row['program']} {row['signal']} {row['pot0']} {row['options']}"
            if len(data) != 6 * int(row["frames"]) or hashlib.sha256(data).hexdigest() != row["sha256"]:
                failed.append(what)
            if row["full_wav"] != "-" and wav != (corpus / row["full_wav"]).read_bytes():
                failed.append(what + ": the whole file")
        check(not failed, f"{len(failed)} of {len(rows)} rows differ: {failed[:5]}")
    return case


# The chip checks: slot, POT0, and what OUT must show, given the frames of
# the noise signal and of OUT.
def every(predicate):
    return lambda ins, outs: all(predicate(i, o, n) for n, (i, o) in enumerate(zip(ins, outs)))


def c3_mode(pot0):
    """The test C3 runs at POT0 (its mode on DACR), as its program picks it."""
    k = min(511, int(pot0 * 512 + 0.5))
    for mode in range(6):
        if 255 - (k << 14) + mode * (1 << 20) >= 0:
            return mode
    return 6


# C3's modes: the value it writes to DACR, and the conditions it skips on.
C3_MODES = [(-0.9, "NEG"), (-0.6, "NEG|ZRO"), (-0.3, "NEG|ZRO|GEZ"), (0.0, "ZRO"), (0.3, "ZRO|GEZ"),
            (0.6, "NEG|GEZ"), (0.9, "GEZ")]


def c3(pot0):
    mode = c3_mode(pot0)
    value, flags = C3_MODES[mode]

    def holds(adc):
        cur = adc & ~0xF
        tests = {"NEG": cur < 0, "ZRO": cur == 0, "GEZ": cur >= 0}
        return all(tests[flag] for flag in flags.split("|"))
    return every(lambda i, o, n: abs(o[1] - value * (1 << 23)) < 2 and
                 o[0] == (MAX if holds(i[0]) else 0))


def c4(ins, outs):
    rights = [o[1] for o in outs]
    return min(rights) >= 0 and max(rights) <= 0x400000 and max(rights) >= 0x3F0000


CHECKS = [
    ("A", 3, 0.5, every(lambda i, o, n: o[0] == MAX)),
    ("B", 0, 0.5, every(lambda i, o, n: o[0] == (MIN if n == 0 else MAX))),
    ("B", 2, 0.5, every(lambda i, o, n: o[0] == (MIN if n == 0 else MAX))),
    ("B", 6, 0.5, every(lambda i, o, n: o[0] == MAX)),
    ("B", 7, 0.5, every(lambda i, o, n: o[0] == MAX)),
    ("C", 0, 0.5, every(lambda i, o, n: o[0] == 0)),
    ("C", 1, 0.5, every(lambda i, o, n: o[0] == i[0])),
    *[("C", 3, pot0 / 10, c3(pot0 / 10)) for pot0 in range(11)],
    ("C", 4, 0.5, c4),
    ("D", 0, 0.5, every(lambda i, o, n: o[0] == MAX)),
    *[("H", 5, pot0, every(lambda i, o, n: o[0] > 0)) for pot0 in (0.9, 1.0)],
    *[("H", 6, pot0, every(lambda i, o, n: o[0] == MIN)) for pot0 in (0.9, 1.0)],
    ("H", 7, 0.9, every(lambda i, o, n: o[0] == -1257472)),
    ("D", 5, 0.5, every(lambda i, o, n: o[1] == 0)),
    ("D", 6, 0.5, every(lambda i, o, n: o[1] == 0)),
    ("D", 7, 0.5, every(lambda i, o, n: o[1] == i[0])),
    *[(bank, slot, 0.5, every(lambda i, o, n: o[0] == 0 and o[1] == (0x3FFFFF if n < 32767 else -1)))
      for bank in "EF" for slot in range(8)],
]


def case_chip_checks(ctx):
    """Each check of the facts sheet's table on the noise signal, POT1 = 0.25,
    POT2 = 0.5."""
    corpus = shared_corpus("fv1-audio")
    signal = corpus / "signals" / "noise.wav"
    ins = frames(samples(signal.read_bytes()))
    failed = []
    for bank, slot, pot0, holds in CHECKS:
        args = ["--simulate", signal, "out.wav", "--program", str(slot), "--pot0", str(pot0),
                "--pot1", "0.25", "--pot2", "0.5", corpus / "programs" / "fv1testing" /
                f"Bank_{bank}.bin"]
        if not holds(ins, frames(samples(simulate(ctx, args, "out.wav")))):
            failed.append(f"{bank}{slot} at POT0 {pot0}")
    check(not failed, f"{len(failed)} of {len(CHECKS)} checks fail: {failed}")


def case_log_exp(ctx):
    """LOG and EXP with C = 1.0 and D = 0 on every ACC from -2^23 to 2^23 - 1,
    as 32-bit little-endian results: the facts sheet's SHA-256 of each."""
    expected = {"log": "6ca33e26e8db29bf95f4ce7b7ddc1e590d1e59f0af957e830a203fc2bc87378e",
                "exp": "67b10b2622829c61626b1402f264c9cdb699afb26498aa77ed285cea4fbb4452"}
    for name, digest in expected.items():
        result = run([ctx.table, name], ctx.tmp)
        check(result.returncode == 0, result.stderr.decode())
        check(len(result.stdout) == 4 << 24, f"{name}: {len(result.stdout)} bytes")
        check(hashlib.sha256(result.stdout).hexdigest() == digest, f"{name}'s table")


# The manifest's rows by the programs' origin, a case each: the test banks
# Bank_A to Bank_J, wir35's and Audiofab's programs.
FAMILIES = [f"Bank_{bank}" for bank in "ABCDEFGHIJ"] + ["wir35", "afx"]


def family(row):
    name = Path(row["file"]).name
    return name[:-4] if name.startswith("Bank_") else name.split("_")[0]


def cases():
    names = {f"manifest.{key}": rows_case(lambda r, key=key: family(r) == key)
             for key in FAMILIES}
    names["manifest.subset"] = rows_case(in_subset)
    names["chip_checks"] = case_chip_checks
    names["log_exp"] = case_log_exp
    return names


class Context:
    def __init__(self, tmp, cli, table):
        self.tmp, self.cli, self.table = tmp, cli, table


if __name__ == "__main__":
    args = sys.argv[1:]
    if args[:1] == ["--list"]:
        subset = args[1:] == ["subset"]
        print("\n".join(name for name in cases()
                        if (name == "manifest.subset") == subset or
                        (not subset and not name.startswith("manifest."))))
        sys.exit(0)
    case, rest = args[0], args[args.index("--") + 1:]
    table = rest[1] if len(rest) > 1 else None
    sys.exit(run_case(case, "tarvik-corpus.",
                      lambda tmp: cases()[case](Context(tmp, rest[:1], table))))
