#!/usr/bin/env python3
"""tarvik-cli on FV-1 sources, in every mode that reads a bank.

The sources are written here. Each case runs tarvik-cli in a temporary folder
and checks the exit status, stdout and stderr exactly, the bank image byte
for byte where one is written, and every other file of the folder as it was
(a refused call leaves an earlier output alone and makes none).

usage: bank_sources.py CASE -- TARVIK_CLI
       bank_sources.py --list
"""

import os
import struct
import sys
import wave
import zlib
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "support"))
from suite import CliFolder, check, locale_env, main, run  # noqa: E402

NOP = 0x00000011
EARLIER = b"// an earlier bank\r\nconst unsigned char ROM_00[] PROGMEM = {\r\n};\r\n"


def program(*words):
    """512 bytes: the words, then the no-op."""
    words = list(words) + [NOP] * (128 - len(words))
    return b"".join(struct.pack(">I", word) for word in words)


def bank(programs, fill=NOP):
    """A bank image of {slot: program bytes}, the fill word elsewhere."""
    return b"".join(programs.get(slot, program(*[fill] * 128)) for slot in range(8))


def marked(n):
    """A source of one instruction whose word tells it apart: or N."""
    return f"\tor {n:#x}\t; program {n}\n".encode(), (n << 8) | 0x0F


class Context(CliFolder):
    """A folder of CliFolder's, whose runs may write outputs."""

    def files(self):
        return {name: (self.tmp / name).read_bytes() for name in os.listdir(self.tmp)}

    def run(self, args, status, stdout="", stderr="", made=(), locale="C.UTF-8"):
        """Runs tarvik-cli: the exit status and both outputs exactly, and the
        folder as it was but for the files named in `made`."""
        before = self.files()
        result = run([*self.cli, *args], self.tmp, locale_env(locale))
        what = " ".join(args)
        err = result.stderr.decode(errors="replace")
        check(result.returncode == status, f"{what}: exit {result.returncode}, expected {status}: {err}")
        check(result.stdout.decode() == stdout,
              f"{what}: stdout:\n{result.stdout.decode(errors='replace')}expected:\n{stdout}")
        check(err == stderr, f"{what}: stderr:\n{err}expected:\n{stderr}")
        after = self.files()
        for name in made:
            check(name in after, f"{what}: {name} was not written")
            after.pop(name)
            before.pop(name, None)
        check(after == before, f"{what}: the folder changed: {sorted(after)}")

    def bank(self, args, expected, stderr="", status=0):
        """A bank written to out.h and out.bin: out.bin is the expected image."""
        self.run(["--bank", "out.h", "--bin", "out.bin", *args], status, stderr=stderr,
                 made=("out.h", "out.bin"))
        image = (self.tmp / "out.bin").read_bytes()
        check(image == expected, f"out.bin differs: {image.hex()[:64]}...")

    def refused(self, args, stderr, locale="C.UTF-8"):
        """A bank that is not made: exit 1, the words, an earlier out.h as it was."""
        self.write("out.h", EARLIER)
        self.run(["--bank", "out.h", "--bin", "out.bin", *args], 1, stderr=stderr, locale=locale)


# --- cases ------------------------------------------------------------------------------

def case_placement(ctx):
    """A source without --slot takes the lowest slot no other FILE of the call
    gives data to, FILE after FILE, whatever stands after it; --slot places
    it; with no slot free, the error names the file."""
    words = {}
    for n in range(10):
        text, words[n] = marked(n)
        ctx.write(f"p{n}.spn", text)
    hex_slot0 = ":0400000000000001FB\n:00000001FF\n"
    ctx.write("zero.hex", hex_slot0.encode())
    # zero.hex stands last and gives slot 0; p1 then takes 1, --slot 4 p2, p3 takes 2.
    ctx.bank(["p1.spn", "--slot", "4", "p2.spn", "p3.spn", "zero.hex"],
             bank({0: program(0x00000001), 1: program(words[1]), 4: program(words[2]),
                   2: program(words[3])}))
    # Eight sources in name order, as *.spn gives them, fill the bank.
    names = sorted(f"p{n}.spn" for n in range(8))
    ctx.bank(names, bank({n: program(words[n]) for n in range(8)}))
    ctx.refused(names + ["p8.spn"],
                "tarvik-cli: p8.spn: no slot is free for this FV-1 source: the other files fill all 8\n")
    # A source with --slot meets the program another FILE gives there.
    ctx.refused(["zero.hex", "--slot", "0", "p5.spn"],
                "tarvik-cli: p5.spn:1: data byte 0x05 at address 0x0002 differs from 0x00, given "
                "at zero.hex:1\n")


def case_mistakes(ctx):
    """Every error of a source, each as FILE:LINE:COLUMN: error: TEXT on the
    line that holds it, more than ten of them; exit 1, nothing written, an
    earlier output as it was; the first FILE with a problem stops the bank."""
    source = "".join(f"\tmulx {64 + n}\n" for n in range(12))
    source += "\twraxx dacl, 0\n\trdax adcl 1.0\n\tsof 0.5,\n\n\tor (0.5\n\tskp run, far\n"
    ctx.write("bad.asm", source.encode())
    text, _ = marked(1)
    ctx.write("good.spn", text)
    lines = "".join(f"tarvik-cli: bad.asm:{n + 1}:7: error: register {64 + n} is out of range: "
                    "0 to 63\n" for n in range(12))
    lines += ("tarvik-cli: bad.asm:13:2: error: unknown instruction 'wraxx'\n"
              "tarvik-cli: bad.asm:14:12: error: RDAX: ',' expected after the register\n"
              "tarvik-cli: bad.asm:15:10: error: SOF: missing S.10 offset\n"
              "tarvik-cli: bad.asm:17:9: error: ')' missing: the '(' in column 5 is not closed\n"
              "tarvik-cli: bad.asm:18:11: error: no target 'far:' follows the skip\n")
    ctx.refused(["good.spn", "bad.asm", "missing.hex"], lines)
    ctx.run(["--show", "bad.asm"], 1, stderr=lines)
    ctx.run(["--list", "bad.asm"], 1, stderr=lines)
    # Sources are read before the port is opened: no port is looked for.
    ctx.run(["--flash", "/nonexistent/port", "bad.asm"], 1, stderr=lines)
    ctx.write("twice.spn", b"a: nop\na: nop\n")
    ctx.refused(["twice.spn"], "tarvik-cli: twice.spn:2:1: エラー: ターゲット'a'は1行目で定義済みです\n",
                locale="ja_JP.UTF-8")


def case_warnings(ctx):
    """Warnings follow a bank that is made; -q leaves them out; --strict makes
    them fail after the outputs are written."""
    ctx.write("gain.asm", b"\trdax adcl, 1\n\twrax dacl, 0\n")
    expected = bank({0: program(0x00010284, 0x000002C6)})
    warning = "tarvik-cli: gain.asm:1:13: warning: 1 is the raw value 1/16384 here; write 1.0\n"
    ctx.bank(["gain.asm"], expected, stderr=warning)
    ctx.bank(["-q", "gain.asm"], expected)
    ctx.bank(["--strict", "gain.asm"], expected, stderr=warning, status=1)
    ctx.bank(["-q", "--strict", "gain.asm"], expected,
             stderr="tarvik-cli: gain.asm: 1 warning (a failure with --strict)\n", status=1)
    ctx.write("empty.spn", b"; nothing yet\r\n")
    ctx.run(["--show", "empty.spn"], 0,
            "slot 0: empty, crc32 83ad2b6a, from empty.spn\n" +
            "".join(f"slot {n}: empty, crc32 83ad2b6a\n" for n in range(1, 8)),
            "tarvik-cli: empty.spn:1:1: warning: no instruction: the program is 128 no-ops "
            "(0x00000011)\n")


def case_dialect(ctx):
    """The name's rules, or --dialect's for every source of the call."""
    ctx.write("gain.asm", b"rdax adcl, 1\n")
    ctx.write("gain.spn", b"rdax adcl, 1\n")
    spinasm, asfv1 = bank({0: program(0x40000284)}), bank({0: program(0x00010284)})
    warning = "tarvik-cli: gain.{}:1:12: warning: 1 is the raw value 1/16384 here; write 1.0\n"
    ctx.bank(["gain.spn"], spinasm)
    ctx.bank(["--dialect", "spinasm", "gain.asm"], spinasm)
    ctx.bank(["gain.asm", "--dialect", "asfv1", "--slot", "1", "gain.spn"],
             bank({0: program(0x00010284), 1: program(0x00010284)}),
             stderr=warning.format("asm") + warning.format("spn"))
    ctx.bank(["gain.asm"], asfv1, stderr=warning.format("asm"))
    ctx.run(["--diff", "--dialect", "spinasm", "gain.asm", "gain.spn"], 0,
            "".join(f"program {n}: same\n" for n in range(8)))
    ctx.write("out.h", EARLIER)
    result = run([*ctx.cli, "--bank", "out.h", "--dialect", "masm", "gain.spn"], ctx.tmp,
                 locale_env())
    check(result.returncode == 2, f"--dialect masm: exit {result.returncode}")
    check(result.stderr.decode().startswith(
        "tarvik-cli: --dialect takes spinasm (SpinASM's rules) or asfv1 (asfv1's rules), not "
        "'masm'\nusage:"), result.stderr.decode())
    check((ctx.tmp / "out.h").read_bytes() == EARLIER, "out.h changed")


def case_modes(ctx):
    """--show, --list, --diff and --simulate read sources as --bank does."""
    ctx.write("two.spn", b"ldax adcl\nwrax dacl, 1.0\n")
    ctx.write("two.bin", program(0x00000285, 0x400002C6))
    ctx.run(["--diff", "two.spn", "two.bin"], 0, "".join(f"program {n}: same\n" for n in range(8)))
    ctx.run(["--list", "--slot", "3", "two.spn"], 0,
            "; program 3: 2 instructions, crc32 {:08x}, from two.spn\n"
            "\tldax ADCL\n\twrax DACL, 1.0\n".format(zlib.crc32(program(0x00000285, 0x400002C6))))
    with wave.open(str(ctx.tmp / "in.wav"), "wb") as signal:
        signal.setnchannels(1)
        signal.setsampwidth(3)
        signal.setframerate(32768)
        signal.writeframes(bytes.fromhex("000040") * 4)  # 0x400000 as 24-bit little-endian
    ctx.run(["--simulate", "in.wav", "out.wav", "two.spn"], 0, made=("out.wav",))
    with wave.open(str(ctx.tmp / "out.wav"), "rb") as out:
        frames = out.readframes(out.getnframes())
    check(frames[:3] == bytes.fromhex("000040"), f"DACL: {frames[:6].hex()}")


def case_plain_conversion(ctx):
    """The plain conversion of a source writes what it writes of any header,
    and says that bank mode assembles it."""
    text = b"\trdax adcl, 1.0\n\twrax dacl, 0.0\n"
    ctx.write("prog.spn", text)
    ctx.write("prog.txt", text)
    ctx.run(["-q", "prog.txt"], 0, made=("prog_c.h",))
    as_text = (ctx.tmp / "prog_c.h").read_bytes()
    (ctx.tmp / "prog_c.h").unlink()
    result = run([*ctx.cli, "prog.spn"], ctx.tmp, locale_env())
    check(result.returncode == 0, f"exit {result.returncode}")
    check(result.stderr.decode() ==
          "tarvik-cli: prog.spn: warning: an FV-1 source: this conversion copies it as text; "
          "tarvik-cli --bank assembles it into the chip's program\n", result.stderr.decode())
    check((ctx.tmp / "prog_c.h").read_bytes() == as_text, "prog_c.h differs")


def case_encodings(ctx):
    """Sources saved as UTF-16LE without a mark (as the vendor's IDE saves
    them), UTF-16BE behind one, and with Shift-JIS bytes in a comment."""
    text = "\tsof 0.5, 0 ; half\r\n\tclr\r\n"
    expected = bank({0: program(0x2000000D, 0x0000000E)})
    ctx.write("ide.spn", text.encode("utf-16-le"))
    ctx.bank(["ide.spn"], expected)
    ctx.write("be.spn", b"\xfe\xff" + text.encode("utf-16-be"))
    ctx.bank(["be.spn"], expected)
    ctx.write("sjis.spn", "\tsof 0.5, 0 ; 半分\r\n\tclr\r\n".encode("shift_jis"))
    ctx.bank(["sjis.spn"], expected)


CASES = {name[5:]: body for name, body in globals().items() if name.startswith("case_")}

if __name__ == "__main__":
    sys.exit(main(__doc__, CASES, "tarvik-sources-", lambda args, tmp: Context(tmp, args.command),
                  command="tarvik-cli"))
