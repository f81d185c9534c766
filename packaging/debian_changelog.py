#!/usr/bin/env python3
"""Writes the Debian changelog of a package from the project's CHANGELOG.md.

CHANGELOG.md keeps the form of Keep a Changelog: an introduction, then
"## [Unreleased]" and "## [VERSION] - YYYY-MM-DD" sections, newest first, each
with "### Kind" groups of "- " items whose further lines are indented.

Every released section becomes an entry for "unstable", dated at the start of
its day (UTC). The package's own version comes first: when CHANGELOG.md holds
unreleased changes, or has no section of that version, an entry of that version
for "UNRELEASED" with the unreleased changes, dated by SOURCE_DATE_EPOCH (or,
without it, by the newest release), so that the same sources give the same
bytes. A line of any other form stops the script with its line number.

usage: debian_changelog.py CHANGELOG.md PACKAGE VERSION MAINTAINER OUTPUT
"""

import datetime
import email.utils
import os
import re
import sys
import textwrap
from dataclasses import dataclass, field

WIDTH = 78  # lintian wants the lines of the latest entry shorter than 80


@dataclass
class Section:
    version: str | None  # None for Unreleased
    date: datetime.datetime | None
    groups: list = field(default_factory=list)  # [kind or None, [item, ...]]


class ChangelogError(Exception):
    pass


def parse(text):
    """The sections of CHANGELOG.md, newest first."""
    sections = []
    item = None
    for number, line in enumerate(text.splitlines(), start=1):
        if line.startswith("## "):
            heading = re.fullmatch(r"## \[(Unreleased|[0-9][0-9A-Za-z.+~]*)\]"
                                   r"(?: - (\d{4}-\d{2}-\d{2}))?", line)
            if not heading or (heading[1] == "Unreleased") != (heading[2] is None):
                raise ChangelogError(f"line {number}: a section is '## [Unreleased]' "
                                     f"or '## [VERSION] - YYYY-MM-DD', not '{line}'")
            date = None
            if heading[2]:
                date = datetime.datetime.strptime(heading[2], "%Y-%m-%d").replace(
                    tzinfo=datetime.timezone.utc)
            sections.append(Section(None if heading[1] == "Unreleased" else heading[1], date))
            item = None
        elif not sections or re.fullmatch(r"\[[^\]]+\]: \S+", line):
            continue  # the introduction, and the links' targets
        elif line.startswith("### "):
            sections[-1].groups.append([line[4:].strip(), []])
            item = None
        elif line.startswith("- "):
            if not sections[-1].groups:
                sections[-1].groups.append([None, []])
            item = [line[2:].strip()]
            sections[-1].groups[-1][1].append(item)
        elif line.strip() == "":
            item = None
        elif line.startswith(" ") and item is not None:
            item.append(line.strip())
        else:
            raise ChangelogError(f"line {number}: neither a heading, an item nor an "
                                 f"item's further line: '{line}'")
    return sections


def wrapped(text, first, further):
    return textwrap.fill(text, width=WIDTH, initial_indent=first, subsequent_indent=further,
                         break_long_words=False, break_on_hyphens=False)


def entry(package, version, distribution, date, groups, maintainer):
    lines = [f"{package} ({version}) {distribution}; urgency=medium", ""]
    for kind, items in groups:
        if kind is None:
            lines += [wrapped(" ".join(item), "  * ", "    ") for item in items]
        else:
            lines.append(f"  * {kind}:")
            lines += [wrapped(" ".join(item), "    - ", "      ") for item in items]
    if not any(items for _, items in groups):
        lines.append("  * No changes written down.")
    lines += ["", f" -- {maintainer}  {email.utils.format_datetime(date)}"]
    return "\n".join(lines) + "\n"


def debian_changelog(text, package, version, maintainer, source_date_epoch):
    sections = parse(text)
    unreleased = next((s for s in sections if s.version is None), None)
    released = [s for s in sections if s.version is not None]
    entries = []
    pending = unreleased is not None and any(items for _, items in unreleased.groups)
    if pending or version not in [s.version for s in released]:
        if source_date_epoch is not None:
            date = datetime.datetime.fromtimestamp(int(source_date_epoch), datetime.timezone.utc)
        elif released:
            date = released[0].date
        else:
            date = datetime.datetime.fromtimestamp(0, datetime.timezone.utc)
        groups = unreleased.groups if unreleased is not None else []
        entries.append(entry(package, version, "UNRELEASED", date, groups, maintainer))
    for section in released:
        entries.append(entry(package, section.version, "unstable", section.date,
                             section.groups, maintainer))
    return "\n".join(entries)


def main(argv):
    if len(argv) != 6:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    source, package, version, maintainer, output = argv[1:]
    with open(source, encoding="utf-8") as file:
        text = file.read()
    try:
        result = debian_changelog(text, package, version, maintainer,
                                  os.environ.get("SOURCE_DATE_EPOCH"))
    except ChangelogError as error:
        print(f"{source}: {error}", file=sys.stderr)
        return 1
    with open(output, "w", encoding="utf-8", newline="\n") as file:
        file.write(result)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
