#!/usr/bin/env python3
"""Draws tarvik's application icon and writes it as res/tarvik.ico.

The artwork is a chip seen from above: a dark body with pins on both sides
and an orange arrow pointing down into it (files dropped into firmware).
The icon holds thirteen images: 16, 24, 32 and 48 pixels square at 4, 8 and
32 bits per pixel, and 256 pixels square at 32 bits (stored as PNG).
Only the Python standard library is used, so the output is reproducible.

usage: make_icon.py [OUTPUT.ico]
"""
import struct
import sys
import zlib
from pathlib import Path

SMALL_SIZES = (16, 24, 32, 48)
TRANSPARENT = (0, 0, 0, 0)
BODY = (38, 50, 72, 255)
PIN = (196, 200, 208, 255)
ARROW = (244, 140, 30, 255)
NOTCH = (90, 104, 130, 255)

# The standard 16-colour palette of 4-bit Windows bitmaps.
VGA16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]


def inside_arrow(u, v):
    """The arrow: a shaft and a head pointing down, centred."""
    shaft = abs(u - 0.5) < 0.07 and 0.18 < v < 0.52
    head = 0.48 <= v < 0.76 and abs(u - 0.5) < (0.76 - v) * 0.75
    return shaft or head


def shade(u, v):
    """Colour at the point (u, v) of the unit square, u right, v down."""
    if inside_arrow(u, v):
        return ARROW
    if 0.2 <= u <= 0.8 and 0.08 <= v <= 0.92:
        if (u - 0.5) ** 2 + (v - 0.08) ** 2 < 0.008:
            return NOTCH
        return BODY
    pin_row = any(abs(v - c) < 0.045 for c in (0.2, 0.4, 0.6, 0.8))
    if pin_row and (0.06 <= u < 0.2 or 0.8 < u <= 0.94):
        return PIN
    return TRANSPARENT


def render(size, samples):
    """RGBA rows, top first, each pixel the mean of samples x samples points."""
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    u = (x + (sx + 0.5) / samples) / size
                    v = (y + (sy + 0.5) / samples) / size
                    r, g, b, a = shade(u, v)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            alpha = acc[3] / (samples * samples)
            if acc[3] == 0:
                row.append(TRANSPARENT)
            else:
                row.append(tuple(round(c / acc[3]) for c in acc[:3]) + (round(alpha),))
        rows.append(row)
    return rows


def nearest(palette, colour):
    return min(range(len(palette)),
               key=lambda i: sum((p - c) ** 2 for p, c in zip(palette[i], colour[:3])))


def row_bytes(bits, width):
    """Bytes of one bitmap row of the given width, padded to 4 bytes."""
    return ((bits * width + 31) // 32) * 4


def and_mask(rows):
    """1-bit mask, bottom row first: 1 where the pixel is transparent."""
    size = len(rows)
    out = bytearray()
    for row in reversed(rows):
        line = bytearray(row_bytes(1, size))
        for x, pixel in enumerate(row):
            if pixel[3] < 128:
                line[x // 8] |= 0x80 >> (x % 8)
        out += line
    return bytes(out)


def bitmap_header(size, bits, colours):
    # Icon bitmaps give twice the height: the colour image and the mask.
    return struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bits, 0,
                       0, 0, 0, colours, 0)


def palette_image(rows, palette, bits):
    size = len(rows)
    pixels = bytearray()
    for row in reversed(rows):
        indexes = [nearest(palette, p) if p[3] >= 128 else 0 for p in row]
        line = bytearray(row_bytes(bits, size))
        for x, index in enumerate(indexes):
            if bits == 8:
                line[x] = index
            else:
                line[x // 2] |= index << (4 if x % 2 == 0 else 0)
        pixels += line
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    table += bytes(4 * ((1 << bits) - len(palette)))
    return bitmap_header(size, bits, 1 << bits) + table + bytes(pixels) + and_mask(rows)


def true_colour_image(rows):
    size = len(rows)
    pixels = b"".join(struct.pack("<BBBB", p[2], p[1], p[0], p[3])
                      for row in reversed(rows) for p in row)
    return bitmap_header(size, 32, 0) + pixels + and_mask(rows)


def png_image(rows):
    size = len(rows)
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in rows)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def eight_bit_palette():
    """The artwork's colours, with shades between them and the body."""
    colours = [(0, 0, 0)]
    for colour in (BODY, PIN, ARROW, NOTCH):
        for step in range(8):
            t = step / 7
            colours.append(tuple(round(c * t + b * (1 - t))
                                 for c, b in zip(colour[:3], BODY[:3])))
    return colours + VGA16


def images():
    """(size, bits, data) of every image, in the order they are stored."""
    out = []
    for bits in (32, 8, 4):
        for size in SMALL_SIZES:
            rows = render(size, 4)
            if bits == 32:
                data = true_colour_image(rows)
            elif bits == 8:
                data = palette_image(rows, eight_bit_palette(), 8)
            else:
                data = palette_image(rows, VGA16, 4)
            out.append((size, bits, data))
    out.append((256, 32, png_image(render(256, 2))))
    return out


def icon_file(entries):
    header = struct.pack("<HHH", 0, 1, len(entries))
    offset = len(header) + 16 * len(entries)
    directory = b""
    for size, bits, data in entries:
        side = 0 if size == 256 else size
        colours = 16 if bits == 4 else 0
        directory += struct.pack("<BBBBHHII", side, side, colours, 0, 1, bits,
                                 len(data), offset)
        offset += len(data)
    return header + directory + b"".join(data for _, _, data in entries)


def main():
    target = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).with_name("tarvik.ico")
    target.write_bytes(icon_file(images()))


if __name__ == "__main__":
    main()
