#!/usr/bin/env python3
"""Writes the page's code page tables, as the system's iconv (glibc) maps
every UTF-16 character to CP932 and to CP1252.

usage: make_charset_tables.py OUTPUT.cpp

Each table lists the characters that have a mapping, in the order of their
codes: runs of consecutive codes, each as its first code, its length and the
characters that become those codes. A character iconv refuses is in no run;
the encoder writes "?" for it, as tarvik-cli does.
"""
import ctypes
import ctypes.util
import sys

CHARSETS = [("Cp932", "CP932"), ("Cp1252", "CP1252")]


def iconv_functions():
    libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
    iconv_open = libc.iconv_open
    iconv_open.restype = ctypes.c_void_p
    iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
    iconv = libc.iconv
    iconv.restype = ctypes.c_size_t
    iconv.argtypes = [ctypes.c_void_p,
                      ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(ctypes.c_size_t),
                      ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(ctypes.c_size_t)]
    iconv_close = libc.iconv_close
    iconv_close.argtypes = [ctypes.c_void_p]
    return iconv_open, iconv, iconv_close


def mapping(charset):
    """Every character of the Basic Multilingual Plane but the surrogates,
    mapped to its code (1 or 2 bytes as one number) where iconv maps it."""
    iconv_open, iconv, iconv_close = iconv_functions()
    cd = iconv_open(charset.encode(), b"UTF-16LE")
    if cd in (None, ctypes.c_void_p(-1).value):
        sys.exit(f"make_charset_tables.py: iconv does not know {charset}")
    codes = {}
    source = ctypes.create_string_buffer(2)
    target = ctypes.create_string_buffer(8)
    for character in range(0x10000):
        if 0xD800 <= character <= 0xDFFF:
            continue
        source.raw = character.to_bytes(2, "little")
        iconv(cd, None, None, None, None)
        in_ptr = ctypes.cast(source, ctypes.c_char_p)
        out_ptr = ctypes.cast(target, ctypes.c_char_p)
        in_left = ctypes.c_size_t(2)
        out_left = ctypes.c_size_t(len(target))
        result = iconv(cd, ctypes.byref(in_ptr), ctypes.byref(in_left),
                       ctypes.byref(out_ptr), ctypes.byref(out_left))
        if result == ctypes.c_size_t(-1).value:
            continue
        written = target.raw[:len(target) - out_left.value]
        if len(written) not in (1, 2):
            sys.exit(f"make_charset_tables.py: {charset} gives {written!r} for U+{character:04X}")
        codes[character] = int.from_bytes(written, "big")
    iconv_close(cd)
    if any(code == 0xFFFF for code in codes.values()):
        sys.exit(f"make_charset_tables.py: {charset} uses the code 0xFFFF")
    return codes


def runs(codes):
    """[first, length, characters...] for each run of consecutive codes."""
    pairs = sorted((code, character) for character, code in codes.items())
    flat, run = [], None
    for code, character in pairs:
        if run is not None and code == run[0] + run[1]:
            run[1] += 1
            run.append(character)
            continue
        if run is not None:
            flat.extend(run)
        run = [code, 1, character]
    if run is not None:
        flat.extend(run)
    return flat


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_charset_tables.py OUTPUT.cpp")
    lines = [
        "// Made by web/make_charset_tables.py from the system's iconv at build time.",
        '#include "charset_tables.h"',
        "",
        "namespace tarvik::web {",
    ]
    for name, charset in CHARSETS:
        flat = runs(mapping(charset))
        lines.append("")
        lines.append(f"// {charset}: {len(flat)} numbers.")
        lines.append(f"static const std::uint16_t k{name}Runs[] = {{")
        for start in range(0, len(flat), 12):
            lines.append("    " + ",".join(f"0x{v:04X}" for v in flat[start:start + 12]) + ",")
        lines.append("};")
        lines.append(f"const CharsetRuns k{name}Table{{k{name}Runs, {len(flat)}}};")
    lines.append("")
    lines.append("}  // namespace tarvik::web")
    with open(sys.argv[1], "w", encoding="ascii") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
