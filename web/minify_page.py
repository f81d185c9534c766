#!/usr/bin/env python3
"""Minifies the page's scripts and style sheets in place, with esbuild.

usage: minify_page.py ESBUILD PAGE

Every <script> and <style> of PAGE (one file, as emscripten makes it) goes
through "esbuild --minify" for browsers of 2020 on: comments, blanks and long
local names go; what the code does, its strings (the WebAssembly and the
worklet's text among them) and the page's globals stay as they are.
"""
import pathlib
import re
import subprocess
import sys

ELEMENT = re.compile(r"(<(script|style)\b[^>]*>)(.*?)(</\2>)", re.S)


def minified(esbuild, text, loader):
    result = subprocess.run(
        [esbuild, f"--loader={loader}", "--minify", "--target=es2020,chrome80,firefox78,safari14"]
        + (["--legal-comments=none"] if loader == "js" else []),
        input=text.encode("utf-8"), capture_output=True)
    if result.returncode != 0:
        sys.exit(f"minify_page.py: esbuild failed: {result.stderr.decode(errors='replace')}")
    return result.stdout.decode("utf-8").rstrip("\n")


def main(argv):
    esbuild, page = argv[1], pathlib.Path(argv[2])
    html = page.read_text(encoding="utf-8")

    def replace(match):
        loader = "js" if match.group(2) == "script" else "css"
        return match.group(1) + minified(esbuild, match.group(3), loader) + match.group(4)

    page.write_text(ELEMENT.sub(replace, html), encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
