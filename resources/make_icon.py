#!/usr/bin/env python3
"""Draws the application icon, a blue shield with a white tick, into an .ico file.

Usage: make_icon.py OUTPUT.ico

Only the standard library: the shape is worked out per pixel from a few plain geometric rules,
sampled 4 x 4 times per pixel for smooth edges. The output depends on nothing but this file
(no clock, no fonts, no random numbers), so the committed icon can be checked against it.
Every size is stored as PNG, which Windows reads at any size since Vista (the product needs
Windows 7): the same straight RGBA pixels a 32-bit bitmap holds, in about a fifth of the bytes,
which keeps the exe small.
"""
import math
import struct
import sys
import zlib

SIZES = (16, 24, 32, 48, 256)
PNG_FROM = 16  # sizes from here up are stored as PNG: all of them
SUPERSAMPLE = 4

BORDER = (0x1B, 0x3F, 0x73)
FILL_TOP = (0x3C, 0x86, 0xD8)
FILL_BOTTOM = (0x24, 0x5E, 0xAD)
TICK = (0xFF, 0xFF, 0xFF)

# The shield in a unit square: flat top, straight sides, then a curve meeting in a point.
TOP, SHOULDER, TIP = 0.06, 0.50, 0.96
HALF_WIDTH = 0.40
BORDER_WIDTH = 0.065
TICK_POINTS = ((0.30, 0.50), (0.45, 0.65), (0.71, 0.34))
TICK_WIDTH = 0.10


def half_width_at(y):
    """Half the shield's width at height y, or a negative number outside it."""
    if y < TOP or y > TIP:
        return -1.0
    if y <= SHOULDER:
        return HALF_WIDTH
    t = (y - SHOULDER) / (TIP - SHOULDER)
    return HALF_WIDTH * (1.0 - t * t) ** 0.75


def inside_shield(x, y, inset):
    """True when (x, y) lies at least `inset` inside the shield's outline (approximately)."""
    if y < TOP + inset or y > TIP - inset * 1.6:
        return False
    return abs(x - 0.5) <= half_width_at(y) - inset


def distance_to_segment(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def on_tick(x, y):
    return any(
        distance_to_segment(x, y, *TICK_POINTS[i], *TICK_POINTS[i + 1]) <= TICK_WIDTH / 2
        for i in range(len(TICK_POINTS) - 1))


def sample(x, y, size):
    """Colour and coverage (0 or 1) of one sample point."""
    # Keep the border at least one pixel wide in the smallest sizes.
    border = max(BORDER_WIDTH, 1.0 / size)
    if not inside_shield(x, y, 0.0):
        return (0, 0, 0), 0
    if not inside_shield(x, y, border):
        return BORDER, 1
    if on_tick(x, y):
        return TICK, 1
    t = (y - TOP) / (TIP - TOP)
    return tuple(round(a + (b - a) * t) for a, b in zip(FILL_TOP, FILL_BOTTOM)), 1


def render(size):
    """Rows of straight (not premultiplied) RGBA tuples, top row first."""
    rows = []
    n = SUPERSAMPLE
    for py in range(size):
        row = []
        for px in range(size):
            red = green = blue = covered = 0
            for sy in range(n):
                for sx in range(n):
                    colour, cover = sample((px + (sx + 0.5) / n) / size,
                                           (py + (sy + 0.5) / n) / size, size)
                    if cover:
                        covered += 1
                        red += colour[0]
                        green += colour[1]
                        blue += colour[2]
            if covered:
                row.append((red // covered, green // covered, blue // covered,
                            (255 * covered) // (n * n)))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def png_bytes(rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    size = len(rows)
    raw = b"".join(b"\x00" + bytes(c for pixel in row for c in pixel) for row in rows)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def bmp_bytes(rows):
    """A 32-bit icon bitmap: header with doubled height, BGRA bottom-up, then the AND mask."""
    size = len(rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for r, g, b, a in row)
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x, pixel in enumerate(row):
            if pixel[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + colour + bytes(mask)


def ico_bytes(sizes):
    images = [png_bytes(render(s)) if s >= PNG_FROM else bmp_bytes(render(s)) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip(sizes, images):
        dimension = 0 if size >= 256 else size
        out += struct.pack("<BBBBHHII", dimension, dimension, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return out + b"".join(images)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with open(sys.argv[1], "wb") as handle:
        handle.write(ico_bytes(SIZES))


if __name__ == "__main__":
    main()
