#!/usr/bin/env python3
"""Checks the golden listings with the assembler they were checked with,
asfv1 1.2.7 (github.com/ndf-zz/asfv1; not a Debian package, so the test
suite cannot run it): every section of every listing, assembled alone, must
give its program's 512 bytes.

usage: check_with_asfv1.py ASFV1.py"""

import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
# Each golden listing and the bank it lists.
GOLDEN = {f"bank{x}.asm": HERE.parent / f"bank{x}.bin" for x in "ABCDE"}
GOLDEN.update({"bankG.asm": HERE / "bankG.bin", "edges.asm": HERE / "edges.bin"})


def main():
    asfv1 = sys.argv[1]
    failures = 0
    with tempfile.TemporaryDirectory() as tmp:
        for name, bank_path in GOLDEN.items():
            bank = bank_path.read_bytes()
            for section in (HERE / name).read_text().split("\n\n"):
                program = int(section.split(":")[0].split()[-1])
                source, binary = Path(tmp) / "p.asm", Path(tmp) / "p.bin"
                source.write_text(section.rstrip("\n") + "\n")
                binary.unlink(missing_ok=True)
                result = subprocess.run([sys.executable, asfv1, "-q", "-b", source, binary],
                                        capture_output=True, text=True)
                expected = bank[program * 512:(program + 1) * 512]
                if result.returncode or result.stderr or binary.read_bytes() != expected:
                    print(f"{name}: program {program}: FAILED {result.stderr}")
                    failures += 1
                else:
                    print(f"{name}: program {program}: same 512 bytes")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
