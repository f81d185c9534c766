"""What the script suites share: a case fails with CaseFailure, is skipped
with shared_corpus.Skipped (exit status 77), every case runs in a temporary
folder of its own that is removed afterwards, programs run with their output
caught, and one command line for every suite."""

import argparse
import os
import subprocess
import sys
import tempfile
from pathlib import Path

from shared_corpus import SKIP_STATUS, Skipped


class CaseFailure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise CaseFailure(message)


def run(args, cwd, env=None):
    """Runs a program in cwd; its output is caught, its exit status kept."""
    return subprocess.run([str(a) for a in args], cwd=cwd, env=env, capture_output=True)


def locale_env(locale="C.UTF-8"):
    """This process's environment with one locale for everything."""
    env = {n: v for n, v in os.environ.items() if not (n.startswith("LC_") or n == "LANG")}
    env["LC_ALL"] = locale
    return env


class CliFolder:
    """A temporary folder in which tarvik-cli (the command `cli`) runs."""

    def __init__(self, tmp, cli):
        self.tmp = tmp
        self.cli = cli

    def write(self, name, data):
        (self.tmp / name).write_bytes(data)
        return name

    def run(self, args, status, stdout, stderr=""):
        """Runs tarvik-cli and checks its exit status, its output (stdout
        None: the caller checks it) and that the folder is as it was."""
        before = {p.name: p.read_bytes() for p in self.tmp.iterdir()}
        result = run([*self.cli, *args], self.tmp, locale_env())
        what = " ".join(args)
        check(result.returncode == status, f"{what}: exit {result.returncode}, expected {status}: "
                                           f"{result.stderr.decode(errors='replace')}")
        check(stdout is None or result.stdout.decode() == stdout,
              f"{what}: stdout:\n{result.stdout.decode(errors='replace')}expected:\n{stdout}")
        check(result.stderr.decode() == stderr,
              f"{what}: stderr:\n{result.stderr.decode(errors='replace')}expected:\n{stderr}")
        after = {p.name: p.read_bytes() for p in self.tmp.iterdir()}
        check(after == before, f"{what}: the folder changed")
        return result


def run_case(name, prefix, body):
    """Runs body(folder) in a fresh temporary folder; prints the result and
    gives the exit status."""
    with tempfile.TemporaryDirectory(prefix=prefix) as tmp:
        try:
            body(Path(tmp))
        except CaseFailure as failure:
            print(f"{name}: FAILED: {failure}", file=sys.stderr)
            return 1
        except Skipped as reason:
            print(f"{name}: skipped: {reason}")
            return SKIP_STATUS
    print(f"{name}: passed")
    return 0


def main(doc, cases, prefix, context, options=(), listed=None, command=None):
    """The command line of a suite: --list names the cases (those `listed`
    keeps); otherwise CASE runs, given context(args, tmp). options are
    (name, help) of further options that take a path; command, if given, is
    the help of a program command after "--"."""
    parser = argparse.ArgumentParser(description=doc.split("\n")[0])
    parser.add_argument("--list", action="store_true", help="list the cases")
    for name, text in options:
        parser.add_argument(name, type=Path, help=text)
    parser.add_argument("case", nargs="?", choices=sorted(cases))
    if command:
        parser.add_argument("command", nargs="*", help=f"{command}, after --")
    args = parser.parse_args()
    if args.list:
        print("\n".join(name for name in cases if listed is None or listed(name)))
        return 0
    missing = [name for name, _ in options if getattr(args, name.lstrip("-")) is None]
    if missing or not args.case or (command and not args.command):
        parser.error(f"{', '.join(missing + ['CASE'] + (['the command'] if command else []))}"
                     " are needed")
    return run_case(args.case, prefix, lambda tmp: cases[args.case](context(args, tmp)))
