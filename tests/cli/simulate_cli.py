#!/usr/bin/env python3
"""tarvik-cli --simulate on programs and signals made here: OUT.wav's exact
bytes for every input format, the pots in 9 bits, the tail, the clock, the
choice of program, and every refusal leaving the folder as it was, in both
languages.

usage: simulate_cli.py CASE -- TARVIK_CLI
       simulate_cli.py --list
"""

import math
import random
import struct
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "support"))
from suite import CliFolder, check, locale_env, main, run  # noqa: E402

NOP = bytes.fromhex("00000011")

# The words of the programs below, as FV-1 assembler source.
HALF_AND_NEGATED = [
    0x20000284,  # rdax ADCL, 0.5
    0x000002C6,  # wrax DACL, 0
    0xC00002A4,  # rdax ADCR, -1.0
    0x000002E6,  # wrax DACR, 0
]
POTS = [
    0x40000204,  # rdax POT0, 1.0
    0x000002C6,  # wrax DACL, 0
    0x40000244,  # rdax POT2, 1.0
    0x000002E6,  # wrax DACR, 0
]


def program(words):
    return b"".join(struct.pack(">I", w) for w in words) + NOP * (128 - len(words))


def wav(samples, channels=2, bits=24, rate=32768, tag=1, extensible=False):
    """A WAV file of the samples (integers, or floats for tag 3)."""
    if tag == 3:
        data = struct.pack(f"<{len(samples)}f", *samples)
    else:
        width = bits // 8
        data = b"".join((s & ((1 << bits) - 1)).to_bytes(width, "little") for s in samples)
    block = channels * bits // 8
    fmt = struct.pack("<HHIIHH", 0xFFFE if extensible else tag, channels, rate, rate * block,
                      block, bits)
    if extensible:
        fmt += struct.pack("<HHIH", 22, bits, 3, tag) + bytes.fromhex("000000001000800000aa00389b71")
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt
    body += b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def hex_records(data):
    """Intel HEX of the bytes, a 4-byte record each, without the end record."""
    lines = []
    for at in range(0, len(data), 4):
        record = bytes([4, at >> 8, at & 0xFF, 0]) + data[at:at + 4]
        lines.append(":" + (record + bytes([-sum(record) & 0xFF])).hex().upper() + "\n")
    return "".join(lines).encode()


def out_wav(frames, rate=32768):
    """The bytes --simulate writes for (left, right) words."""
    data = b"".join(w.to_bytes(4, "little", signed=True)[:3] for frame in frames for w in frame)
    header = struct.pack("<4sI4s4sIHHIIHH4sI", b"RIFF", 36 + len(data), b"WAVE", b"fmt ", 16, 1, 2,
                         rate, rate * 6, 6, 24, b"data", len(data))
    return header + data


def half_and_negated(left, right):
    """HALF_AND_NEGATED on one frame: ACC is 0 at each sample's start."""
    return (left >> 1, min((1 << 23) - 1, -right))


def float_word(x):
    """A float sample's word: x * 2^23 of the 32-bit float, rounded half away
    from zero and clamped."""
    scaled = struct.unpack("<f", struct.pack("<f", x))[0] * (1 << 23)
    rounded = int(math.copysign(math.floor(abs(scaled) + 0.5), scaled))
    return max(-(1 << 23), min((1 << 23) - 1, rounded))


def noise(count, seed, bits=24):
    rng = random.Random(seed)
    return [rng.randrange(-(1 << (bits - 1)), 1 << (bits - 1)) for _ in range(count)]


class Folder(CliFolder):
    def simulate(self, args, env=None):
        """Runs --simulate; exit status 0 and nothing on stderr."""
        result = run([*self.cli, "--simulate", *args], self.tmp, env or locale_env())
        check(result.returncode == 0 and result.stderr == b"",
              f"{args}: exit {result.returncode}: {result.stderr.decode(errors='replace')}")
        return result


def case_exact(ctx):
    """24-bit stereo at the clock's rate gives the program's words exactly, full
    scale and saturation included; the header is 24-bit stereo PCM."""
    words = noise(2 * 500, 1) + [-(1 << 23), -(1 << 23), (1 << 23) - 1, (1 << 23) - 1]
    ctx.write("in.wav", wav(words))
    ctx.write("prog.bin", program(HALF_AND_NEGATED))
    ctx.simulate(["in.wav", "out.wav", "prog.bin"])
    frames = [half_and_negated(words[i], words[i + 1]) for i in range(0, len(words), 2)]
    check((ctx.tmp / "out.wav").read_bytes() == out_wav(frames), "OUT.wav's bytes")


def case_formats(ctx):
    """16-bit words shifted left by 8, 32-bit right by 8, floats rounded from
    x * 2^23 and clamped, extensible files as plain ones, mono on both inputs."""
    ctx.write("prog.bin", program(HALF_AND_NEGATED))
    pcm16 = noise(2 * 100, 2, 16)
    pcm32 = noise(2 * 100, 3, 32)
    floats = [0.5, -0.25, 1.5, -2.0, 3e-7, -3e-7, 0.1, -0.1]
    mono = noise(100, 4)
    cases = [
        (wav(pcm16, bits=16), [w << 8 for w in pcm16]),
        (wav(pcm32, bits=32), [w >> 8 for w in pcm32]),
        (wav(pcm32, bits=32, extensible=True), [w >> 8 for w in pcm32]),
        (wav(floats, bits=32, tag=3), [float_word(x) for x in floats]),
        (wav(mono, channels=1), [w for w in mono for _ in range(2)]),
    ]
    for i, (file, words) in enumerate(cases):
        ctx.write(f"in{i}.wav", file)
        ctx.simulate([f"in{i}.wav", f"out{i}.wav", "prog.bin"])
        frames = [half_and_negated(words[j], words[j + 1]) for j in range(0, len(words), 2)]
        check((ctx.tmp / f"out{i}.wav").read_bytes() == out_wav(frames), f"format {i}")


def case_pots_tail_clock(ctx):
    """The pots in 9 bits (k = min(511, round(512 V)), the register k/512), a
    tail of silence, and a clock that is the input's rate: no conversion."""
    ctx.write("in.wav", wav([0, 0] * 10, rate=48000))
    ctx.write("pots.bin", program(POTS))
    for pot0, pot2, k0, k2 in [("0", "1", 0, 511), ("0.9", ".25", 461, 128),
                               ("0.4990234375", "0.5", 256, 256)]:
        ctx.simulate(["in.wav", "out.wav", "--pot0", pot0, "--pot2", pot2, "--tail", "0.001",
                      "--clock", "48000", "pots.bin"])
        frames = [(k0 << 14, k2 << 14)] * (10 + 48)
        check((ctx.tmp / "out.wav").read_bytes() == out_wav(frames, 48000), f"pots {pot0} {pot2}")
    # Without --pot options each is 0.5.
    result = ctx.simulate(["-v", "in.wav", "out.wav", "--clock", "48000", "pots.bin"])
    check((ctx.tmp / "out.wav").read_bytes() == out_wav([(256 << 14, 256 << 14)] * 10, 48000),
          "default pots")
    check(result.stdout == b"out.wav: program 0, 4 instructions, at 48000 Hz: 10 frames "
          b"(0.000 s)\n", result.stdout)


def case_resampled(ctx):
    """Another rate is converted to the clock's first: as many frames as the
    input's length gives at the clock's rate, a sine kept a sine."""
    count = 4410
    sine = [int(0.5 * (1 << 23) * math.sin(2 * math.pi * 441 * n / 44100)) for n in range(count)]
    ctx.write("in.wav", wav(sine, channels=1, rate=44100))
    ctx.write("prog.bin", program(HALF_AND_NEGATED))
    result = ctx.simulate(["-v", "in.wav", "out.wav", "prog.bin"])
    check(result.stdout == b"in.wav: converted from 44100 Hz to 32768 Hz\n"
          b"out.wav: program 0, 4 instructions, at 32768 Hz: 3277 frames (0.100 s)\n",
          result.stdout)
    out = (ctx.tmp / "out.wav").read_bytes()
    check(out[:44] == out_wav([(0, 0)] * 3277)[:44], "the header")
    left = [int.from_bytes(out[44 + 6 * n:47 + 6 * n], "little", signed=True) for n in range(3277)]
    # Half of the sine, 441 Hz at 32768 Hz, away from the ends.
    worst = max(abs(left[n] - 0.25 * (1 << 23) * math.sin(2 * math.pi * 441 * n / 32768))
                for n in range(200, 3000))
    check(worst < 2e-4 * (1 << 23), f"the sine, {worst} off")


def case_choosing_the_program(ctx):
    """Without --program the one program that is not empty runs; none or
    several is a usage error that says how many and names --program."""
    ctx.write("in.wav", wav([1000, 2000] * 4))
    ctx.write("two.bin", program(HALF_AND_NEGATED) + NOP * 128 * 2 + program(POTS))
    ctx.write("empty.bin", NOP * 128)
    ctx.write("one.bin", NOP * 128 * 5 + program(HALF_AND_NEGATED))
    ctx.simulate(["in.wav", "out.wav", "one.bin"])
    check((ctx.tmp / "out.wav").read_bytes() == out_wav([half_and_negated(1000, 2000)] * 4), "5")
    ctx.simulate(["in.wav", "out.wav", "--program", "3", "two.bin"])
    check((ctx.tmp / "out.wav").read_bytes() == out_wav([(256 << 14, 256 << 14)] * 4), "3")
    # A HEX file cut before its end record runs as --bank reads it, with
    # --bank's warning.
    ctx.write("cut.hex", hex_records(b"".join(struct.pack(">I", w) for w in HALF_AND_NEGATED)))
    cut = run([*ctx.cli, "--simulate", "in.wav", "out.wav", "cut.hex"], ctx.tmp, locale_env())
    check((cut.returncode, cut.stderr.decode()) == (0, "tarvik-cli: cut.hex: warning: no "
          "end-of-file record (:00000001FF) after line 4, its last: every FV-1 assembler ends its "
          "HEX with one, so the file was probably cut short and its last instructions are "
          "missing\n"), f"cut.hex: {cut}")
    check((ctx.tmp / "out.wav").read_bytes() == out_wav([half_and_negated(1000, 2000)] * 4), "cut")
    (ctx.tmp / "out.wav").unlink()
    usage = run([*ctx.cli, "--help"], ctx.tmp).stdout.decode().split("\n\n")[0] + "\n"
    ctx.run(["--simulate", "in.wav", "out.wav", "two.bin"], 2, "",
            "tarvik-cli: the bank holds 2 programs (0, 3): name the one to run with --program N "
            "(0 to 7)\n" + usage)
    ctx.run(["--simulate", "in.wav", "out.wav", "empty.bin"], 2, "",
            "tarvik-cli: every program of the bank is empty: name the one to run with --program N "
            "(0 to 7)\n" + usage)


def case_refusals(ctx):
    """What cannot be read or written is named, in the user's language, and
    neither creates nor changes a file."""
    ctx.write("prog.bin", program(HALF_AND_NEGATED))
    good = wav([1, 2])
    ctx.write("in.wav", good)
    ctx.write("old.wav", b"an older output")
    ctx.write("text.wav", b"RIFX and then some text")
    ctx.write("cut.wav", good[:-1])
    ctx.write("8bit.wav", wav([1, 2], bits=8))
    ctx.write("alaw.wav", wav([1, 2], bits=8, tag=6))
    ctx.write("three.wav", wav([1, 2, 3], channels=3))
    ctx.write("delay.spn", b"; an FV-1 source\n")
    ctx.write("Delay.ASM", b"; another\n")
    use = "use PCM of 16, 24 or 32 bits or 32-bit float, in 1 or 2 channels"
    for args, status, message in [
        (["text.wav", "old.wav", "prog.bin"], 1,
         "text.wav: not a WAV file (it does not begin RIFF...WAVE)"),
        (["cut.wav", "old.wav", "prog.bin"], 1,
         "cut.wav: the WAV file is cut short: a chunk runs past its end"),
        (["8bit.wav", "old.wav", "prog.bin"], 1, f"8bit.wav: 8-bit samples are not supported; {use}"),
        (["alaw.wav", "old.wav", "prog.bin"], 1, f"alaw.wav: A-law samples are not supported; {use}"),
        (["three.wav", "old.wav", "prog.bin"], 1,
         f"three.wav: 3 channels are not supported; {use}"),
        # Not read to its end, which it has not.
        (["/dev/zero", "old.wav", "prog.bin"], 1,
         "/dev/zero: not a WAV file (it does not begin RIFF...WAVE)"),
        (["gone.wav", "old.wav", "prog.bin"], 1,
         "gone.wav: failed to read the file (No such file or directory)"),
        (["in.wav", "in.wav", "prog.bin"], 1, "in.wav: not written: it is in.wav, an input of this call"),
        (["in.wav", "prog.hex", "prog.bin"], 2,
         "--simulate writes OUT.wav, not 'prog.hex': the output name is probably missing"),
        (["in.wav", "delay.spn", "prog.bin"], 2,
         "--simulate writes OUT.wav, not 'delay.spn': the output name is probably missing"),
        (["in.wav", "Delay.ASM", "prog.bin"], 2,
         "--simulate writes OUT.wav, not 'Delay.ASM': the output name is probably missing"),
        (["in.wav", "out.wav", "--pot1", "1.5", "prog.bin"], 2,
         "--pot1 takes a knob's position from 0 to 1, such as 0.25, not '1.5'"),
        (["in.wav", "out.wav", "--tail", "-1", "prog.bin"], 2,
         "--tail takes seconds, such as 1.5, not '-1'"),
        (["in.wav", "out.wav", "--clock", "44.1", "prog.bin"], 2,
         "--clock takes the chip's clock in Hz, a whole number from 1000 to 200000, not '44.1'"),
        (["in.wav", "out.wav", "--program", "8", "prog.bin"], 2,
         "--program takes a program number from 0 to 7, not '8'"),
        (["in.wav"], 2, "--simulate needs IN.wav to read and OUT.wav to write"),
    ]:
        usage = run([*ctx.cli, "--help"], ctx.tmp).stdout.decode().split("\n\n")[0] + "\n"
        ctx.run(["--simulate", *args], status, "",
                f"tarvik-cli: {message}\n" + (usage if status == 2 else ""))
    # OUT is one of the FILEs, reached through a link.
    (ctx.tmp / "link.wav").symlink_to("prog.bin")
    ctx.run(["--simulate", "in.wav", "link.wav", "prog.bin"], 1, "",
            "tarvik-cli: link.wav: not written: it is prog.bin, an input of this call\n")
    ja = run([*ctx.cli, "--simulate", "text.wav", "old.wav", "prog.bin"], ctx.tmp,
             locale_env("ja_JP.UTF-8"))
    check(ja.stderr.decode() == "tarvik-cli: text.wav: WAVファイルではありません"
          "（RIFF...WAVEで始まっていません）\n", ja.stderr.decode())
    check((ctx.tmp / "old.wav").read_bytes() == b"an older output", "old.wav kept")


CASES = {
    "exact": case_exact,
    "formats": case_formats,
    "pots_tail_clock": case_pots_tail_clock,
    "resampled": case_resampled,
    "choosing_the_program": case_choosing_the_program,
    "refusals": case_refusals,
}


if __name__ == "__main__":
    sys.exit(main(__doc__, CASES, "tarvik-simulate.", lambda args, tmp: Folder(tmp, args.command),
                  command="the tarvik-cli command"))
