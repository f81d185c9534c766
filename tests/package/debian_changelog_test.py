#!/usr/bin/env python3
"""packaging/debian_changelog.py: the Debian changelog written from a
CHANGELOG.md, run as the build runs it, compared byte for byte; a CHANGELOG.md
it cannot read stops it with the line and writes nothing; the project's own
CHANGELOG.md gives an entry for every release that dpkg-parsechangelog reads.

usage: debian_changelog_test.py CASE
       debian_changelog_test.py --list
"""

import argparse
import os
import re
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests" / "support"))
from suite import check, run_case  # noqa: E402

SCRIPT = ROOT / "packaging" / "debian_changelog.py"
MAINTAINER = "A Maintainer <a@example.org>"
EPOCH = "1797305600"  # Fri, 15 Dec 2026 03:33:20 +0000

CHANGELOG = """\
# Changelog

All notable changes are written down here; see [Keep a Changelog](https://keepachangelog.com).

## [Unreleased]

### Added
- `--bank` builds one bank from the files other FV-1 tools write (Intel HEX records
  of any length, raw `.bin` images), and writes it as the eight arrays.
- A man page.

### Fixed
- The close box is a cross — not an "r".

## [1.0.0.1] - 2026-12-01

### Added
- The window: drop files on it; "閉じる" closes it.

## [0.9] - 2026-11-30
- A first try.

[1.0.0.1]: https://example.org/1.0.0.1
"""

ENTRY_1001 = """\
pkg (1.0.0.1) unstable; urgency=medium

  * Added:
    - The window: drop files on it; "閉じる" closes it.

 -- A Maintainer <a@example.org>  Tue, 01 Dec 2026 00:00:00 +0000

pkg (0.9) unstable; urgency=medium

  * A first try.

 -- A Maintainer <a@example.org>  Mon, 30 Nov 2026 00:00:00 +0000
"""


def write(folder, changelog, version, epoch):
    """Runs the script on changelog; gives its exit status, stderr, and the
    output's text or None."""
    source = folder / "CHANGELOG.md"
    source.write_text(changelog, encoding="utf-8")
    output = folder / "changelog"
    env = dict(os.environ)
    env.pop("SOURCE_DATE_EPOCH", None)
    if epoch is not None:
        env["SOURCE_DATE_EPOCH"] = epoch
    run = subprocess.run([sys.executable, str(SCRIPT), str(source), "pkg", version, MAINTAINER,
                          str(output)], env=env, capture_output=True, text=True)
    text = output.read_text(encoding="utf-8") if output.exists() else None
    return run.returncode, run.stderr, text


def expect(folder, changelog, version, epoch, expected):
    status, err, text = write(folder, changelog, version, epoch)
    check(status == 0 and err == "", f"exit {status}, stderr {err!r}")
    check(text == expected, f"the changelog is\n{text}\nexpected\n{expected}")


def case_unreleased(tmp):
    """Unreleased changes come first, under the released version, dated by
    SOURCE_DATE_EPOCH, their items wrapped under 80 columns."""
    expect(tmp, CHANGELOG, "1.0.0.1", EPOCH, """\
pkg (1.0.0.1) UNRELEASED; urgency=medium

  * Added:
    - `--bank` builds one bank from the files other FV-1 tools write (Intel
      HEX records of any length, raw `.bin` images), and writes it as the
      eight arrays.
    - A man page.
  * Fixed:
    - The close box is a cross — not an "r".

 -- A Maintainer <a@example.org>  Tue, 15 Dec 2026 03:33:20 +0000

""" + ENTRY_1001)


def case_released(tmp):
    """Nothing unreleased: the release of the version comes first."""
    changelog = re.sub(r"## \[Unreleased\].*?(?=## \[1)", "## [Unreleased]\n\n", CHANGELOG,
                       flags=re.S)
    expect(tmp, changelog, "1.0.0.1", EPOCH, ENTRY_1001)


def case_new_version(tmp):
    """A version with no notes yet, without SOURCE_DATE_EPOCH: an entry of its
    own, dated by the newest release, never by the clock."""
    changelog = re.sub(r"## \[Unreleased\].*?(?=## \[1)", "", CHANGELOG, flags=re.S)
    expect(tmp, changelog, "1.0.0.2", None, """\
pkg (1.0.0.2) UNRELEASED; urgency=medium

  * No changes written down.

 -- A Maintainer <a@example.org>  Tue, 01 Dec 2026 00:00:00 +0000

""" + ENTRY_1001)


def case_refused(tmp):
    """A line of no known form, or a heading without its date: the line
    named, nothing written."""
    for changelog, line in [(CHANGELOG.replace("### Fixed\n", "### Fixed\nloose text\n"), 13),
                            (CHANGELOG.replace("[0.9] - 2026-11-30", "[0.9]"), 20)]:
        status, err, text = write(tmp, changelog, "1.0.0.1", EPOCH)
        check(status == 1, f"exit {status}")
        check(err.startswith(f"{tmp / 'CHANGELOG.md'}: line {line}: "), f"stderr {err!r}")
        check(text is None, f"it wrote\n{text}")


def case_project(tmp):
    """The project's CHANGELOG.md: every release is an entry, and
    dpkg-parsechangelog reads them all without a warning."""
    text = (ROOT / "CHANGELOG.md").read_text(encoding="utf-8")
    releases = re.findall(r"^## \[([0-9][^\]]*)\] - ", text, flags=re.M)
    check(releases, "CHANGELOG.md names no release")
    status, err, _ = write(tmp, text, releases[0], EPOCH)
    check(status == 0 and err == "", f"exit {status}, stderr {err!r}")
    parsed = subprocess.run(["dpkg-parsechangelog", "-l", str(tmp / "changelog"), "--format",
                             "rfc822", "--all"], capture_output=True, text=True)
    check(parsed.returncode == 0 and parsed.stderr == "",
          f"dpkg-parsechangelog: exit {parsed.returncode}, {parsed.stderr!r}")
    versions = re.findall(r"^Version: (.*)$", parsed.stdout, flags=re.M)
    check(versions[-len(releases):] == releases and len(versions) - len(releases) in (0, 1),
          f"entries {versions}, releases {releases}")


CASES = {
    "unreleased": case_unreleased,
    "released": case_released,
    "new_version": case_new_version,
    "refused": case_refused,
    "project": case_project,
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--list", action="store_true", help="list the cases")
    parser.add_argument("case", nargs="?", choices=sorted(CASES))
    args = parser.parse_args()
    if args.list:
        print("\n".join(CASES))
        return 0
    if not args.case:
        parser.error("CASE is needed")
    return run_case(args.case, "tarvik-changelog.", CASES[args.case])


if __name__ == "__main__":
    sys.exit(main())
