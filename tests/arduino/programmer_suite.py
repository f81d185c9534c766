#!/usr/bin/env python3
"""tarvik-cli --flash and --read against the programmer firmware on a
simulated Uno.

Every case starts fv1-programmer-sim with fv1_programmer.elf in a temporary
folder: its serial line is a pseudo-terminal that the link `port` there
names, its EEPROM the file eeprom.bin (erased when the case gives none). It
runs tarvik-cli on that port as on a real board, natively or, with --wine,
tarvik-cli.exe under Wine with COM9 made that pseudo-terminal. Then it stops
the simulator, which saves the EEPROM, and checks the exit status, both
output streams, the EEPROM, how many bytes reached the board, and that every
other file in the folder is as it was.

usage: programmer_suite.py --sim FV1_PROGRAMMER_SIM --firmware ELF [--core CORE_A]
                           [--data DIR] [--wine WINE_RUN] CASE -- TARVIK_CLI
       programmer_suite.py --list [--wine]
"""

import argparse
import errno
import fcntl
import os
import pty
import re
import shutil
import signal
import subprocess
import struct
import sys
import termios
import time
import tty
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "support"))
from header_file import BANK_SIZE, PROGRAM_SIZE, fv1_header_lines  # noqa: E402
from hex_file import END, data_records, hex_text  # noqa: E402
from suite import CaseFailure, check, run_case  # noqa: E402

HELLO = 6   # bytes of a hello frame
PIECE = 40  # bytes of a write frame: a 32-byte page
ERASED = b"\xff" * BANK_SIZE

NO_PROGRAMMER = ("no FV-1 programmer answers within 5 s; check that the board runs "
                 "fv1_programmer (see the README), that this is its port, and that no other "
                 "program, such as a serial monitor, holds the port")
NO_EEPROM = ("no EEPROM answers at I2C address 0x50; check the wiring (SDA to A4, SCL to A5, "
             "5 V, GND), the pull-ups, A0-A2 and WP to ground, and that the FV-1 does not hold "
             "the bus")
DIALOUT = ("cannot open the serial port (Permission denied); serial ports belong to the group "
           "dialout: add yourself with 'sudo usermod -aG dialout $USER' and log in again")
ALL_WRITTEN = "{port}: programs 0, 1, 2, 3, 4, 5, 6, 7 written and verified\n"


def intel_hex(data, base=0, per_record=16):
    """Intel HEX of the bytes from address `base`, as FV-1 tools write it."""
    return hex_text(data_records(data, base, per_record) + [END])


def special_bank():
    """A bank made of the byte values that framing, terminals and flow
    control are known to trip over."""
    values = bytes([0x00, 0x0A, 0x0D, 0x11, 0x13, 0x1A, 0x1E, 0x1F, 0x7E, 0x7D, 0x20, 0xFF])
    return bytes(values[(i * 7 + i // 12) % len(values)] for i in range(BANK_SIZE))


class Context:
    def __init__(self, args, tmp):
        self.tmp = tmp
        self.sim = args.sim
        self.firmware = args.firmware
        self.data = args.data
        self.cli = args.cli
        self.wine = args.wine
        self.core = args.core

    def bank(self, name):
        return (self.data / f"{name}.bin").read_bytes()


class Simulator:
    """fv1-programmer-sim on the link `port` in the case's folder."""

    def __init__(self, ctx, options=(), firmware=None):
        self.link = ctx.tmp / "port"
        self.command = [ctx.sim, "--eeprom", ctx.tmp / "eeprom.bin", *options, self.link,
                        firmware or ctx.firmware]
        self.counts = None
        self.report = ""

    env = None
    stop_signal = signal.SIGTERM

    def __enter__(self):
        self.process = subprocess.Popen([str(a) for a in self.command], stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, env=self.env)
        deadline = time.monotonic() + 60  # a ceiling for a busy machine
        while time.monotonic() < deadline:
            if self.link.is_symlink() or self.process.poll() is not None:
                break
            time.sleep(0.01)
        if not self.link.is_symlink():
            self.stop()
            raise CaseFailure(f"the simulator made no serial line: {self.stderr}")
        self.terminal = os.readlink(self.link)
        return self

    def __exit__(self, kind, *_):
        try:
            self.stop()
        finally:
            if kind is not None and self.report:
                # What the board saw tells a slow host from a silent board.
                print(f"the simulator said: {self.report}", file=sys.stderr)

    def stop(self):
        if self.counts is not None:
            return
        if self.process.poll() is None:
            self.process.send_signal(self.stop_signal)
        try:
            stdout, stderr = self.process.communicate(timeout=30)
        except subprocess.TimeoutExpired:
            self.counts = {}
            self.kill()
            raise CaseFailure(f"still running 30 s after {self.stop_signal.name}")
        self.stderr = stderr.decode(errors="replace")
        self.report = (stdout.decode(errors="replace") + self.stderr).strip()
        found = re.search(r"^serial: opened (\d+), received (\d+), dropped (\d+), damaged (\d+), "
                          r"sent (\d+)$", stdout.decode(), re.MULTILINE)
        check(found and self.process.returncode == 0,
              f"simulator exit {self.process.returncode}: {stdout!r} {self.stderr}")
        # Simulated time never runs ahead of the wall clock, nor falls behind
        # by more than has passed.
        times = re.search(r"^simulated time: (\d+\.\d{3}) s, wall-clock time: (\d+\.\d{3}) s; "
                          r"at worst (\d+\.\d) ms behind the wall clock$", stdout.decode(),
                          re.MULTILINE)
        check(times, f"no time report: {stdout!r}")
        simulated, wall, lag = map(float, times.groups())
        check(simulated <= wall + 0.001 and lag <= wall * 1000, f"time report: {times[0]}")
        self.counts = dict(zip(["opened", "received", "dropped", "damaged", "sent"],
                               map(int, found.groups())))


    def kill(self):
        self.process.kill()
        self.process.wait()


class ScriptSimulator(Simulator):
    """firmware/simulate-programmer, as the README has it, with the simulator
    and firmware already built, started as a script starts a job in the
    background (SIGINT ignored) over a link left from an earlier run. It
    must print its ready line once the link is its own, stop on `stop_signal`
    and then save the EEPROM, remove the link and leave nothing in its
    TMPDIR."""

    def __init__(self, ctx, options=(), stop_signal=signal.SIGINT):
        super().__init__(ctx, options)
        self.stop_signal = stop_signal
        self.private_tmp = ctx.tmp.parent / (ctx.tmp.name + ".tmpdir")
        self.private_tmp.mkdir()
        self.command = [Path(__file__).resolve().parents[2] / "firmware" / "simulate-programmer",
                        "--eeprom", ctx.tmp / "eeprom.bin", *options, self.link]
        self.env = dict(os.environ, FV1_PROGRAMMER_SIM=str(ctx.sim),
                        FV1_PROGRAMMER_ELF=str(ctx.firmware), TMPDIR=str(self.private_tmp))

    def __enter__(self):
        self.link.symlink_to("/dev/an-earlier-run")
        self.process = subprocess.Popen(
            [str(a) for a in self.command], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
            env=self.env, start_new_session=True,
            preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_IGN))
        self.ready = self.process.stdout.readline().decode()
        self.terminal = os.readlink(self.link) if self.link.is_symlink() else None
        if not re.fullmatch(rf"fv1-programmer-sim: ready on {re.escape(str(self.link))} "
                            rf"\({re.escape(str(self.terminal))}\), 115200 baud\n", self.ready):
            self.kill()
            raise CaseFailure(f"no ready line with the link to the terminal: {self.ready!r}, "
                              f"the link to {self.terminal}: {self.process.stderr.read()}")
        return self

    def kill(self):
        """The script and the simulator it started."""
        os.killpg(self.process.pid, signal.SIGKILL)
        self.process.wait()
        shutil.rmtree(self.private_tmp)

    def stop(self):
        if self.counts is not None:
            return
        super().stop()
        check(not self.link.is_symlink(), "the link is still there")
        left = list(self.private_tmp.iterdir())
        check(not left, f"simulate-programmer left {left} in TMPDIR")
        self.private_tmp.rmdir()


class SilentLine:
    """A pseudo-terminal with nothing behind it, as a port whose board runs
    another sketch that never speaks."""

    def __init__(self, ctx):
        self.link = ctx.tmp / "port"

    def __enter__(self):
        self.master, slave = pty.openpty()
        tty.setraw(slave)
        self.terminal = os.ttyname(slave)
        os.close(slave)
        self.link.symlink_to(self.terminal)
        self.counts = None
        return self

    def __exit__(self, *exc):
        os.close(self.master)

    def stop(self):
        pass


def snapshot(folder, leave_out):
    return {p.name: (os.readlink(p) if p.is_symlink() else p.read_bytes())
            for p in sorted(folder.iterdir()) if p.name not in leave_out}


def run_cli(ctx, arguments, port, terminal, stderr_terminal=None, locale="C.UTF-8",
            user=None, during=None):
    """tarvik-cli in the case's folder; PORT in the arguments is the port.
    stderr_terminal: standard error on a new pseudo-terminal, of so many
    columns (0: as openpty makes it), "ctty" in the name making it the
    program's controlling terminal too, in a session of its own. during(process,
    master) runs while the program does."""
    arguments = [port if a == "PORT" else a for a in arguments]
    env = {k: v for k, v in os.environ.items() if not k.startswith("LC_") and k != "LANG"}
    env["LC_ALL"] = locale
    program = ctx.cli
    if user:
        # The build folder may lie in one that only its owner may enter (a
        # clone in root's home): the user runs a copy in a folder it may enter.
        programs = ctx.tmp / "programs"
        programs.mkdir()
        programs.chmod(0o755)
        program = shutil.copy(ctx.cli, programs / ctx.cli.name)
    if ctx.wine:
        command = [ctx.wine, "--locale", locale, "--com", "9", terminal, program, *arguments]
    else:
        command = [program, *arguments]
    if user:
        command = ["runuser", "-u", user, "--", *command]
    master = None
    stderr = subprocess.PIPE
    session = {}
    if stderr_terminal is not None:
        columns, controlling = stderr_terminal
        master, slave = pty.openpty()
        if columns:
            fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 24, columns, 0, 0))
        stderr = slave
        if controlling:
            session = dict(start_new_session=True,
                           preexec_fn=lambda: fcntl.ioctl(2, termios.TIOCSCTTY, 0))
    process = subprocess.Popen([str(c) for c in command], cwd=ctx.tmp, env=env,
                               stdout=subprocess.PIPE, stderr=stderr, **session)
    if master is not None:
        os.close(slave)
    if during is not None:
        during(process, master)
    if master is not None:
        err = b""
        while True:
            try:
                chunk = os.read(master, 4096)
            except OSError:  # the terminal is closed once the program has ended
                break
            if not chunk:
                break
            err += chunk
        os.close(master)
        out = process.stdout.read()
        process.wait()
    else:
        out, err = process.communicate(timeout=120)
    out, err = out.decode(errors="replace"), err.decode(errors="replace")
    if ctx.wine:
        # Windows ends lines with CR LF; Wine may add messages of its own.
        out = out.replace("\r\n", "\n")
        err = "".join(line for line in err.replace("\r\n", "\n").splitlines(keepends=True)
                      if line.startswith("tarvik-cli"))
    return process.returncode, out, err


def screen(text, columns):
    """The lines a terminal of so many columns shows after the text, blanks
    at their ends left off: CR goes to the line's start, LF to the next
    line, and a character beyond the last column to the next line."""
    lines, row, column = [""], 0, 0
    for c in text:
        if c == "\r":
            column = 0
            continue
        if c == "\n" or column == columns:
            row, column = row + 1, 0
            if row == len(lines):
                lines.append("")
            if c == "\n":
                continue
        line = lines[row].ljust(column + 1)
        lines[row] = line[:column] + c + line[column + 1:]
        column += 1
    return [line.rstrip() for line in lines]


def cooked_settings(terminal):
    """Gives the port a terminal's usual settings (echo, lines, 9600 baud),
    not those a board needs, and returns them as the system keeps them."""
    fd = os.open(terminal, os.O_RDWR | os.O_NOCTTY)
    try:
        settings = termios.tcgetattr(fd)
        settings[0] |= termios.ICRNL | termios.IXON
        settings[1] |= termios.OPOST | termios.ONLCR
        settings[3] |= termios.ICANON | termios.ECHO | termios.ISIG
        settings[4] = settings[5] = termios.B9600
        termios.tcsetattr(fd, termios.TCSANOW, settings)
        return termios.tcgetattr(fd)
    finally:
        os.close(fd)


def port_settings(terminal):
    fd = os.open(terminal, os.O_RDWR | os.O_NOCTTY)
    try:
        return termios.tcgetattr(fd)
    finally:
        os.close(fd)


def holds(pid, terminal):
    """Whether the process has the terminal open."""
    try:
        return any(os.path.realpath(f"/proc/{pid}/fd/{fd}") == terminal
                   for fd in os.listdir(f"/proc/{pid}/fd"))
    except OSError:
        return False


def open_as_other_user(terminal):
    """What an open of the port by an ordinary user gives: "ok" or the
    error's name. As root, the test opens it as nobody, after letting every
    user open the device: root's own opens pass TIOCEXCL."""
    if os.geteuid() == 0:
        os.chmod(terminal, 0o666)
    child = os.fork()
    if child == 0:
        code = 255
        try:
            if os.geteuid() == 0:
                os.setgid(65534)
                os.setuid(65534)
            os.close(os.open(terminal, os.O_RDWR | os.O_NOCTTY | os.O_NONBLOCK))
            code = 0
        except OSError as error:
            code = error.errno
        finally:
            os._exit(code)
    _, status = os.waitpid(child, 0)
    code = os.waitstatus_to_exitcode(status)
    return "ok" if code == 0 else errno.errorcode.get(code, str(code))


def locked(terminal):
    """Whether another process holds the port's flock, and whether this
    process, as it is (root in CI), could open it at all."""
    try:
        fd = os.open(terminal, os.O_RDWR | os.O_NOCTTY | os.O_NONBLOCK)
    except OSError as error:
        return errno.errorcode[error.errno]
    try:
        fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
        fcntl.flock(fd, fcntl.LOCK_UN)
        return "free"
    except BlockingIOError:
        return "locked"
    finally:
        os.close(fd)


# --- cases --------------------------------------------------------------------
#
# A case: the EEPROM before, the FILEs, the simulator's options, the arguments
# (PORT for the port), and what must come of it: exit status, standard output
# and standard error ({port} for the port's name), the EEPROM after, and the
# bytes the board received: none, or at least so many (None: not checked; a
# busy machine may make the host send a piece again).

def flash(files, arguments, status=0, out="", err="", before=ERASED, after=None, options=(),
          received=None, wine=False, **extra):
    return dict(files=files, arguments=arguments, status=status, out=out, err=err,
                before=before, after=after, options=options, received=received, wine=wine,
                **extra)


def bank_then(bank, program, data):
    """The bank with one program replaced."""
    return bank[:program * PROGRAM_SIZE] + data + bank[(program + 1) * PROGRAM_SIZE:]


def corrupted(bank, address):
    return bank[:address] + bytes([bank[address] ^ 1]) + bank[address + 1:]


def cases(ctx):
    bank_a, bank_b, bank_c, bank_d = (ctx.bank(n) for n in ["bank1", "bank2", "bank3", "bank4"])
    delay = bank_c[5 * PROGRAM_SIZE:6 * PROGRAM_SIZE]  # a program assembled for slot 0
    corrupt_byte = dict(
        files={"bank3.hex": (ctx.data / "bank3.hex").read_bytes()},
        arguments=["--flash", "PORT", "bank3.hex"], status=1,
        err=f"tarvik-cli: {{port}}: verifying program 2 failed: address 0x05A7 holds "
            f"0x{bank_c[0x5A7] ^ 1:02X}, expected 0x{bank_c[0x5A7]:02X}\n"
            "tarvik-cli: {port}: programs 0, 1 written and verified; program 2 may be "
            "incomplete\n",
        # The page after the wrong one is finished, the rest refused.
        options=["--corrupt", "0x5A7"], after=corrupted(bank_c, 0x5A7)[:0x5E0] + ERASED[0x5E0:])
    return {
        # A whole bank onto an erased EEPROM: 128 pages after one hello.
        # The port's own settings come back afterwards, here and in the cases
        # that fail, are interrupted or terminated.
        "bank": flash({"bank1.hex": (ctx.data / "bank1.hex").read_bytes()},
                      ["--flash", "PORT", "bank1.hex"], out=ALL_WRITTEN, after=bank_a,
                      received=HELLO + 128 * PIECE, wine=True, keeps_settings=True),
        # One program into slot 3 of an EEPROM that holds another bank: the
        # other seven stay byte for byte.
        "slot": flash({"delay.hex": intel_hex(delay)}, ["--flash", "PORT", "--slot", "3",
                                                        "delay.hex"],
                      out="{port}: program 3 written and verified\n", before=bank_b,
                      after=bank_then(bank_b, 3, delay), received=HELLO + 16 * PIECE, wine=True),
        # A bank kept as a C header gives one of its programs, moved: program 3
        # of the header into slot 0, the other seven as they were.
        "from_header": flash({"old.h": b"\xff\xfe" + ("\r\n".join(fv1_header_lines(bank_c))
                                                        + "\r\n").encode("utf-16-le")},
                             ["--flash", "PORT", "--from", "3", "--slot", "0", "old.h"],
                             out="{port}: program 0 written and verified\n", before=bank_b,
                             after=bank_then(bank_b, 0, bank_c[3 * PROGRAM_SIZE:4 * PROGRAM_SIZE]),
                             received=HELLO + 16 * PIECE),
        # -v tells where each program came from; --fill fills what no FILE gives.
        "verbose": flash({"part.hex": intel_hex(delay[:100], base=2 * PROGRAM_SIZE)},
                         ["--flash", "PORT", "-v", "--fill", "00000000", "part.hex"],
                         out="{port}: fv1_programmer, protocol version 1, EEPROM at I2C "
                             "address 0x50\n"
                             "{port}: program 2 from part.hex, 412 bytes filled with 00000000\n"
                             "{port}: program 2 written and verified\n",
                         before=bank_b,
                         after=bank_then(bank_b, 2, delay[:100] + bytes(412))),
        "japanese": flash({"delay.hex": intel_hex(delay)},
                          ["--flash", "PORT", "--slot", "7", "delay.hex"],
                          out="{port}: プログラム7を書き込み、検証しました\n", before=bank_b,
                          after=bank_then(bank_b, 7, delay), locale="ja_JP.UTF-8"),
        # Every byte value that trips up framing and terminals.
        "special_bytes": flash({"special.bin": special_bank()}, ["--flash", "PORT", "special.bin"],
                               out=ALL_WRITTEN, after=special_bank()),
        "read": flash({"backup.bin": b"an older backup"}, ["--read", "PORT", "backup.bin"],
                      out="backup.bin: 4096 bytes read from {port}\n", before=bank_d,
                      after=bank_d, read=("backup.bin", bank_d), wine=True),
        # The corrupt-byte model: the read-back names the address.
        "corrupt_byte": flash(**corrupt_byte),
        "no_eeprom": flash({"bank1.hex": (ctx.data / "bank1.hex").read_bytes()},
                           ["--flash", "PORT", "bank1.hex"], status=1,
                           err=f"tarvik-cli: {{port}}: {NO_EEPROM}\n", options=["--no-eeprom"],
                           before=bank_b, after=bank_b),
        # --read keeps an existing image when it cannot read.
        "read_fails": flash({"backup.bin": b"an older backup"}, ["--read", "PORT", "backup.bin"],
                            status=1, err=f"tarvik-cli: {{port}}: {NO_EEPROM}\n",
                            options=["--no-eeprom"]),
        # A HEX file cut before its end record is refused before the port
        # opens: nothing reaches the board.
        "cut_hex": flash({"t10.hex": hex_text(data_records(bytes(range(40)), 0, 4))},
                         ["--flash", "PORT", "t10.hex"], status=1,
                         err="tarvik-cli: t10.hex: no end-of-file record (:00000001FF) after "
                             "line 10, its last: the file was probably cut short, so nothing is "
                             "written to the chip; give the whole file\n", received=0),
        "nothing_answers": flash({"bank1.hex": b":0400000001020304F2\n:00000001FF\n"},
                                 ["--flash", "PORT", "bank1.hex"], status=1,
                                 err=f"tarvik-cli: {{port}}: {NO_PROGRAMMER}\n", silent=True,
                                 keeps_settings=True),
        # A serial monitor has the port open: refused, naming it, before a
        # byte is sent (the monitor's open is the one the board saw).
        "held_by_other": flash({"bank1.hex": b":0400000001020304F2\n:00000001FF\n"},
                               ["--flash", "PORT", "bank1.hex"], status=1,
                               err="tarvik-cli: {port}: the port is open in another program "
                                   "(PID {holder} sleep); close it first\n",
                               received=0, opened=1, holder=True),
        # While it writes, the port is its own: an ordinary user's open fails
        # (TIOCEXCL), and root, whom TIOCEXCL lets through, finds the flock
        # taken. Both are free again afterwards.
        "exclusive": flash({"bank1.hex": (ctx.data / "bank1.hex").read_bytes()},
                           ["--flash", "PORT", "bank1.hex"], out=ALL_WRITTEN, after=bank_a,
                           probe_exclusive=True),
        # The board runs another sketch, which talks but not our protocol (the
        # writer sketch: its lines after it has reset as the port opened).
        "another_sketch": flash({"bank2.hex": (ctx.data / "bank2.hex").read_bytes()},
                                ["--flash", "PORT", "bank2.hex"], status=1,
                                options=["--reset-on-open"], writer_sketch=True, after=bank_a,
                                err_pattern=r"tarvik-cli: port: no FV-1 programmer answers: "
                                            r"\d+ bytes came within 5 s, but not in its "
                                            r"protocol; check that the board runs "
                                            r"fv1_programmer \(see the README\) and that this "
                                            r"is its port\n"),
        # FILEs without program data: nothing to write, nothing sent.
        "no_program_data": flash({"empty.hex": b":00000001FF\n"}, ["--flash", "PORT", "empty.hex"],
                                 status=1, err="tarvik-cli: empty.hex: holds no program data\n",
                                 received=0),
        "missing_port": flash({"bank1.hex": b":0400000001020304F2\n:00000001FF\n"},
                              ["--flash", "nowhere", "bank1.hex"], status=1,
                              err="tarvik-cli: nowhere: cannot open the serial port (No such "
                                  "file or directory)\n", received=0),
        "missing_com_port": flash({"bank1.hex": b":0400000001020304F2\n:00000001FF\n"},
                                  ["--flash", "COM8", "bank1.hex"], status=1,
                                  err="tarvik-cli: COM8: cannot open the serial port (File not "
                                      "found)\n", received=0, wine="only"),
        # An Uno resets when its port opens and drops what comes in its first
        # half second: hello goes again until it answers.
        "resetting_board": flash({"bank4.hex": (ctx.data / "bank4.hex").read_bytes()},
                                 ["--flash", "PORT", "bank4.hex"], out=ALL_WRITTEN, after=bank_d,
                                 options=["--reset-on-open"], dropped=True),
        # A bit flipped in a data byte of the fourth page: refused, sent again.
        "damaged_frame": flash({"bank1.hex": (ctx.data / "bank1.hex").read_bytes()},
                               ["--flash", "PORT", "bank1.hex"], out=ALL_WRITTEN, after=bank_a,
                               options=["--damage", str(HELLO + 3 * PIECE + 10)],
                               received=HELLO + 129 * PIECE, damaged=1),
        # Other bytes damaged on their way: a page's start byte (the board
        # passes the frame over unseen; it goes again when no answer comes),
        # its length (refused at once), its last CRC byte (refused), and
        # hello's length (refused as incomplete after 20 ms, hello again).
        **{f"damaged_{name}": flash({"bank1.hex": (ctx.data / "bank1.hex").read_bytes()},
                                    ["--flash", "PORT", "bank1.hex"], out=ALL_WRITTEN,
                                    after=bank_a, options=["--damage", str(at)],
                                    received=received, damaged=1)
           for name, at, received in [
               ("start", HELLO + 5 * PIECE, HELLO + 129 * PIECE),
               ("length", HELLO + 64 * PIECE + 1, HELLO + 129 * PIECE),
               ("crc", HELLO + 128 * PIECE - 1, HELLO + 129 * PIECE),
               ("hello", 1, 2 * HELLO + 128 * PIECE)]},
        # A bad FILE: nothing is sent, the port not even opened.
        "bad_file": flash({"good.hex": (ctx.data / "bank1.hex").read_bytes(),
                           "bad.hex": b":0400000001020304F2\n:04x0000001020304F2\n"},
                          ["--flash", "PORT", "good.hex", "bad.hex"], status=1,
                          err="tarvik-cli: bad.hex:2: not a record: 'x' in column 4 is no "
                              "hexadecimal digit\n",
                          before=bank_b, after=bank_b, received=0, wine=True),
        # The board is unplugged in the middle of program 2.
        "line_drops": flash({"bank1.hex": (ctx.data / "bank1.hex").read_bytes()},
                            ["--flash", "PORT", "bank1.hex"], status=1,
                            err="tarvik-cli: {port}: the line dropped\n"
                                "tarvik-cli: {port}: programs 0, 1 written and verified; "
                                "program 2 may be incomplete\n",
                            options=["--unplug-after", str(HELLO + 40 * PIECE + 20)],
                            after_prefix=bank_a[:2 * PROGRAM_SIZE]),
        "auto_finds_none": flash({"bank1.hex": b":0400000001020304F2\n:00000001FF\n"},
                                 ["--flash", "auto", "bank1.hex"], status=1,
                                 err="tarvik-cli: auto: no USB serial port found "
                                     "(/dev/serial/by-id/*); connect the board or name its PORT\n",
                                 received=0, needs_no_serial_ports=True),
        "dialout": flash({"bank1.hex": b":0400000001020304F2\n:00000001FF\n"}, ["--flash", "PORT", "bank1.hex"],
                         status=1, err=f"tarvik-cli: {{port}}: {DIALOUT}\n", received=0,
                         user="nobody"),
        # Standard error a terminal: a progress bar, taken off the line at the end.
        "progress_bar": flash({"delay.hex": intel_hex(delay)},
                              ["--flash", "PORT", "--slot", "1", "delay.hex"],
                              out="{port}: program 1 written and verified\n",
                              after=bank_then(ERASED, 1, delay), stderr_terminal=(0, False)),
        # In 30 columns the bar fits in 29, and the screen is blank at the end.
        "progress_narrow": flash({"delay.hex": intel_hex(delay)},
                                 ["--flash", "PORT", "--slot", "1", "delay.hex"],
                                 out="{port}: program 1 written and verified\n",
                                 after=bank_then(ERASED, 1, delay), stderr_terminal=(30, False)),
        # Ctrl-C typed on the terminal the bar is drawn on: the terminal echoes
        # ^C, and the line then holds nothing but the message.
        "ctrl_c_on_terminal": flash({"bank1.hex": (ctx.data / "bank1.hex").read_bytes()},
                                    ["--flash", "PORT", "bank1.hex"], status=1,
                                    stderr_terminal=(30, True), ctrl_c_after=0.5,
                                    interrupted=True),
        # firmware/simulate-programmer as the README shows it, run by a
        # script: kill -INT ends it, and the EEPROM is saved.
        "simulate_programmer": flash({"bank5.hex": (ctx.data / "bank5.hex").read_bytes()},
                                     ["--flash", "PORT", "bank5.hex"], out=ALL_WRITTEN,
                                     before=bank_a, after=ctx.bank("bank5"),
                                     script=signal.SIGINT),
        # Its fault options reach the simulator; kill (SIGTERM) ends it.
        "simulate_programmer_fault": flash(**corrupt_byte, script=signal.SIGTERM),
        # Ctrl-C: the pieces on their way are finished, and it says how far it came.
        "interrupted": flash({"bank1.hex": (ctx.data / "bank1.hex").read_bytes()},
                             ["--flash", "PORT", "bank1.hex"], status=1,
                             signal_after=(0.5, signal.SIGINT), interrupted=True,
                             keeps_settings=True),
        # SIGTERM (kill, a system shutting down) ends it as Ctrl-C does.
        "terminated": flash({"bank1.hex": (ctx.data / "bank1.hex").read_bytes()},
                            ["--flash", "PORT", "bank1.hex"], status=1,
                            signal_after=(0.5, signal.SIGTERM), interrupted=True,
                            keeps_settings=True),
        # SIGHUP (the terminal closed) in the middle of --read: no image, the
        # old one as it was, and no staged file left beside it.
        "read_hung_up": flash({"backup.bin": b"an older backup"}, ["--read", "PORT", "backup.bin"],
                              status=1, err="tarvik-cli: {port}: interrupted\n", before=bank_d,
                              after=bank_d, read=("backup.bin", b"an older backup"),
                              signal_when_staged=signal.SIGHUP, keeps_settings=True),
    }


def writer_sketch(ctx):
    """fv1_eeprom_writer built with bank A, in the case's folder."""
    check(ctx.core, "--core is needed to build the writer sketch")
    build = ctx.tmp / "writer"
    build.mkdir()
    (build / "bank.hex").write_bytes((ctx.data / "bank1.hex").read_bytes())
    converted = subprocess.run([str(ctx.cli), "-q", "bank.hex"], cwd=build, capture_output=True)
    made = subprocess.run(["make", "-s", "-C", str(Path(__file__).resolve().parents[2] / "firmware"),
                           "writer", f"BUILD={build}", f"ROM_H={build / 'bank.h'}",
                           f"CORE_A={ctx.core}"], capture_output=True)
    check(converted.returncode == 0 and made.returncode == 0,
          f"the writer does not build: {converted.stderr} {made.stderr}")
    return build / "fv1_eeprom_writer.elf"


def wait_for(condition, failure, seconds=10):
    deadline = time.monotonic() + seconds
    while not condition():
        check(time.monotonic() < deadline, failure)
        time.sleep(0.005)


def check_interrupted(err, image, bank, port):
    """The account after Ctrl-C and the EEPROM agree: what it calls written is
    the bank's, what follows the one that may be incomplete is untouched."""
    found = re.fullmatch(rf"tarvik-cli: {re.escape(port)}: interrupted\n"
                         rf"tarvik-cli: {re.escape(port)}: (?:programs? ([0-9, ]+) written and "
                         r"verified|no program written)(?:; program (\d) may be incomplete)?\n",
                         err)
    check(found, f"stderr: {err!r}")
    written = [int(n) for n in found[1].split(", ")] if found[1] else []
    incomplete = int(found[2]) if found[2] else None
    check(written == list(range(len(written))), f"written out of order: {written}")
    check(incomplete in (None, len(written)), f"{incomplete} may be incomplete after {written}")
    check(len(written) < 8, "Ctrl-C came after the end")
    for program in written:
        check(image[program * PROGRAM_SIZE:(program + 1) * PROGRAM_SIZE] ==
              bank[program * PROGRAM_SIZE:(program + 1) * PROGRAM_SIZE], f"program {program} differs")
    untouched = (len(written) + (incomplete is not None)) * PROGRAM_SIZE
    check(image[untouched:] == ERASED[untouched:], "bytes beyond the account were written")


def run(ctx, name):
    case = cases(ctx)[name]
    for file, data in case["files"].items():
        (ctx.tmp / file).write_bytes(data)
    (ctx.tmp / "eeprom.bin").write_bytes(case["before"])
    if case.get("user"):
        os.chmod(ctx.tmp, 0o755)
        for file in case["files"]:
            os.chmod(ctx.tmp / file, 0o644)
    leave_out = ({"eeprom.bin", "port", "writer", "programs"}
                 | ({case["read"][0]} if "read" in case else set()))
    before = snapshot(ctx.tmp, leave_out)

    if case.get("silent"):
        line = SilentLine(ctx)
    elif case.get("script"):
        line = ScriptSimulator(ctx, case["options"], case["script"])
    elif case.get("writer_sketch"):
        line = Simulator(ctx, case["options"], writer_sketch(ctx))
    else:
        line = Simulator(ctx, case["options"])
    probes = {}
    with line:
        port = "COM9" if ctx.wine else "port"
        terminal = line.terminal
        settings = (cooked_settings(terminal)
                    if case.get("keeps_settings") and not ctx.wine else None)
        holder = None
        if case.get("holder"):
            fd = os.open(terminal, os.O_RDWR | os.O_NOCTTY)
            holder = subprocess.Popen(["sleep", "60"], stdin=fd)
            os.close(fd)

        def during(process, master):
            # A signal or a Ctrl-C so long after the program has opened the
            # port (by then it handles them), however long it took to start.
            if "signal_after" in case or "ctrl_c_after" in case:
                wait_for(lambda: holds(process.pid, terminal), "tarvik-cli never opened the port",
                         seconds=60)
            if "signal_after" in case:
                time.sleep(case["signal_after"][0])
                process.send_signal(case["signal_after"][1])
            if "ctrl_c_after" in case:
                time.sleep(case["ctrl_c_after"])
                os.write(master, b"\x03")
            if "signal_when_staged" in case:
                wait_for(lambda: any(p.name.startswith(f".{case['read'][0]}.tarvik-")
                                     for p in ctx.tmp.iterdir()), "no staged image")
                time.sleep(0.1)
                process.send_signal(case["signal_when_staged"])
            if case.get("probe_exclusive"):
                wait_for(lambda: holds(process.pid, terminal), "tarvik-cli never opened the port")
                probes["during"] = (locked(terminal), open_as_other_user(terminal))

        try:
            status, out, err = run_cli(ctx, case["arguments"], port, terminal,
                                       case.get("stderr_terminal"),
                                       case.get("locale", "C.UTF-8"), case.get("user"), during)
        finally:
            if holder is not None:
                holder.kill()
                holder.wait()
        if settings is not None:
            check(port_settings(terminal) == settings, "the port's settings were not put back")
        if case.get("probe_exclusive"):
            probes["after"] = (locked(terminal), open_as_other_user(terminal))
        line.stop()
    image = (ctx.tmp / "eeprom.bin").read_bytes()
    described = f"exit {status}\nstdout: {out!r}\nstderr: {err!r}"

    check(status == case["status"], described)
    check(out == case["out"].format(port=port), described)
    columns = (case.get("stderr_terminal") or (0,))[0]
    if columns:
        # No piece drawn reaches the last column.
        check(all(len(piece) < columns for piece in err.split("\r") if "\n" not in piece),
              f"a line as wide as the terminal: {err!r}")
    if case.get("interrupted"):
        if case.get("ctrl_c_after"):
            shown = screen(err, columns)
            check("^C" in err and shown[0] == f"tarvik-cli: {port}: interrupted"
                  and not any("#" in line or "^C" in line for line in shown),
                  f"the screen: {shown}, from {err!r}")
            err = err[err.index("tarvik-cli: "):].replace("\r\n", "\n")
        check_interrupted(err, image, ctx.bank("bank1"), port)
    elif columns:
        check(screen(err, columns) == [""], f"the screen: {screen(err, columns)}, from {err!r}")
    elif case.get("stderr_terminal"):
        check(re.fullmatch(r"(\r\[[#-]{32}\] \d+/512 bytes\r)+\r +\r", err)
              and "\r[" + "#" * 32 + "] 512/512 bytes" in err, f"progress bar: {err!r}")
    elif "err_pattern" in case:
        check(re.fullmatch(case["err_pattern"], err), described)
    else:
        check(err == case["err"].format(port=port, holder=holder and holder.pid), described)
    if case.get("probe_exclusive"):
        expected = {"during": ("locked" if os.geteuid() == 0 else "EBUSY", "EBUSY"),
                    "after": ("free", "ok")}
        check(probes == expected, f"other openers: {probes}, expected {expected}")
    # The EEPROM afterwards: as meant, or beginning as meant, or as it was.
    after = case["after"]
    if after is None and "after_prefix" not in case and not case.get("interrupted"):
        after = case["before"]
    if after is not None:
        check(image == after, "the EEPROM differs from what was meant at 0x%04X" %
              next((i for i, (a, b) in enumerate(zip(image, after)) if a != b), len(image)))
    if "after_prefix" in case:
        prefix = case["after_prefix"]
        check(image[:len(prefix)] == prefix, "the EEPROM does not begin as it should")
    if "read" in case:
        file, data = case["read"]
        check((ctx.tmp / file).read_bytes() == data, f"{file} is not the EEPROM")
    check(snapshot(ctx.tmp, leave_out) == before, "files in the folder changed: "
          f"{sorted(snapshot(ctx.tmp, leave_out))} were {sorted(before)}")
    counts = line.counts
    if counts is not None:
        if case["received"] == 0:
            check(counts["received"] == 0 and counts["opened"] == case.get("opened", 0),
                  f"the board got {counts}")
        elif case["received"] is not None:
            check(counts["received"] >= case["received"], f"the board received {counts}")
        if case.get("dropped"):
            check(counts["dropped"] > 0 and counts["opened"] == 1, f"no reset: {counts}")
        if "damaged" in case:
            check(counts["damaged"] == case["damaged"], f"no damage: {counts}")
    print(f"{name}: board {counts}")


def runs_in(case, wine):
    """Whether the case runs natively, or under Wine."""
    return case["wine"] in (True, "only") if wine else case["wine"] != "only"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--list", action="store_true", help="list the cases")
    parser.add_argument("--sim", type=Path)
    parser.add_argument("--firmware", type=Path)
    parser.add_argument("--core", type=Path, help="core.a, for a case that builds the writer")
    parser.add_argument("--data", type=Path, default=Path(__file__).resolve().parents[1] / "data")
    parser.add_argument("--wine", type=Path, help="wine-run: the CLI is a Windows program")
    parser.add_argument("case", nargs="?")
    parser.add_argument("cli", nargs="?", type=Path)
    args = parser.parse_args()

    class Listing:
        data = args.data

        def bank(self, name):
            return (self.data / f"{name}.bin").read_bytes()

    all_cases = cases(Listing())
    names = [name for name, case in all_cases.items() if runs_in(case, bool(args.wine))]
    if args.list:
        print("\n".join(names))
        return 0
    if not (args.sim and args.firmware and args.cli and args.case in names):
        parser.error("--sim, --firmware, a CASE of --list and the CLI are needed")
    case = all_cases[args.case]
    if case.get("needs_no_serial_ports") and any(Path("/dev/serial/by-id").glob("*")):
        print(f"{args.case}: this machine has USB serial ports; the case needs none")
        return 0
    if case.get("user") and os.geteuid() != 0:
        print(f"{args.case}: needs root, to run tarvik-cli as {case['user']}")
        return 0
    return run_case(args.case, "tarvik-programmer.", lambda tmp: run(Context(args, tmp), args.case))


if __name__ == "__main__":
    sys.exit(main())
