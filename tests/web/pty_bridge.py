#!/usr/bin/env python3
"""Opens the serial line TERMINAL (a pseudo-terminal) raw, as a host opens a
board's port, and carries bytes both ways: standard input to the line, the
line to standard output. Ends, closing the line, when standard input ends or
the line is gone (the board unplugged). Says "open" on standard error once
the line is open, which resets a board that resets when its port opens."""
import os
import select
import sys
import tty


def main():
    line = os.open(sys.argv[1], os.O_RDWR | os.O_NOCTTY)
    tty.setraw(line)
    os.write(sys.stderr.fileno(), b"open\n")
    stdin, stdout = sys.stdin.fileno(), sys.stdout.fileno()
    try:
        while True:
            ready, _, _ = select.select([stdin, line], [], [])
            if stdin in ready:
                data = os.read(stdin, 4096)
                if not data:
                    return
                os.write(line, data)
            if line in ready:
                try:
                    data = os.read(line, 4096)
                except OSError:
                    return
                if not data:
                    return
                os.write(stdout, data)
    finally:
        os.close(line)


if __name__ == "__main__":
    main()
