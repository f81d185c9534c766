"""What the script suites share: a case fails with CaseFailure, and every case
runs in a temporary folder of its own that is removed afterwards."""

import sys
import tempfile
from pathlib import Path


class CaseFailure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise CaseFailure(message)


def run_case(name, prefix, body):
    """Runs body(folder) in a fresh temporary folder; prints the result and
    gives the exit status."""
    with tempfile.TemporaryDirectory(prefix=prefix) as tmp:
        try:
            body(Path(tmp))
        except CaseFailure as failure:
            print(f"{name}: FAILED: {failure}", file=sys.stderr)
            return 1
    print(f"{name}: passed")
    return 0
