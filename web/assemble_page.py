#!/usr/bin/env python3
"""Assembles the page's shell for emscripten from its modules.

usage: assemble_page.py SHELL OUTPUT [--styles CSS...] [--scripts JS...]
                        [--texts NAME=FILE...]

The shell holds the HTML; its line "/* tarvik: styles */" becomes the style
sheets, and its line "/* tarvik: scripts */" the scripts, each in the order
given. The scripts share one object, `page`, declared before the first; each
runs in a block of its own (strict mode), so that what it declares stays its
own unless it puts it on `page`. A text (such as an AudioWorklet's script,
which the page hands to the browser as a blob) becomes page.texts[NAME], a
string. emscripten then puts its own script where the shell says
{{{ SCRIPT }}}.
"""
import json
import pathlib
import sys

STYLES = "/* tarvik: styles */"
SCRIPTS = "/* tarvik: scripts */"


def read(path):
    return pathlib.Path(path).read_text(encoding="utf-8")


def main(argv):
    shell, output, rest = argv[1], argv[2], argv[3:]
    lists = {"--styles": [], "--scripts": [], "--texts": []}
    current = None
    for argument in rest:
        if argument in lists:
            current = lists[argument]
        elif current is None:
            sys.exit(f"assemble_page.py: {argument}: give --styles, --scripts or --texts first")
        else:
            current.append(argument)

    styles = "\n".join(f"/* {pathlib.Path(css).name} */\n{read(css).rstrip()}" for css in lists["--styles"])
    parts = ['"use strict";', "const page = {texts: {}};"]
    for text in lists["--texts"]:
        name, _, path = text.partition("=")
        parts.append(f"page.texts[{json.dumps(name)}] = {json.dumps(read(path))};")
    for js in lists["--scripts"]:
        parts.append(f"// {pathlib.Path(js).name}\n{{\n{read(js).rstrip()}\n}}")
    scripts = "\n".join(parts)

    page = read(shell)
    for marker, content in ((STYLES, styles), (SCRIPTS, scripts)):
        if page.count(marker) != 1:
            sys.exit(f"assemble_page.py: {shell} must hold {marker} once")
        if "{{{" in content:
            sys.exit("assemble_page.py: a module holds {{{, which emscripten would take for its own")
        page = page.replace(marker, content)
    pathlib.Path(output).write_text(page, encoding="utf-8")


if __name__ == "__main__":
    main(sys.argv)
