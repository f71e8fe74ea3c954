#!/usr/bin/env python3
"""Draws the project-tree row pictures and the scenario dialog's button pictures
into resources/skins/icons, in the flat outlined look of the icon pack.

    python3 mainform/make_icons.py

Pure Python (zlib and struct only); every shape is sampled 4 x 4 per pixel for
smooth edges and written as RGBA on a transparent background.
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ICONS = os.path.normpath(os.path.join(HERE, "..", "resources", "skins", "icons"))

INK = (84, 76, 128)          # the lilac of the navigation arrows
PAPER = (246, 244, 252)      # page faces of the book and the slide
GREEN = (66, 178, 84)        # "add" green and its outline
GREEN_EDGE = (36, 112, 48)
RED = (217, 70, 58)          # "delete" red and its outline
RED_EDGE = (142, 42, 32)
SAMPLES = 4


def write_png(path, size, shade):
    """shade(x, y) gives (r, g, b, a) or None for a transparent sample."""
    rows = bytearray()
    for y in range(size):
        rows.append(0)
        for x in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = shade(x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES)
                    if c is None:
                        continue
                    a = c[3] if len(c) == 4 else 255
                    for i in range(3):
                        acc[i] += c[i] * a
                    acc[3] += a
            n = SAMPLES * SAMPLES
            alpha = acc[3] / n
            if acc[3] > 0:
                rows.extend(round(acc[i] / acc[3]) for i in range(3))
            else:
                rows.extend((0, 0, 0))
            rows.append(round(alpha))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


def in_rect(x, y, left, top, right, bottom):
    return left <= x <= right and top <= y <= bottom


def in_rounded(x, y, left, top, right, bottom, r):
    if not in_rect(x, y, left, top, right, bottom):
        return False
    cx = min(max(x, left + r), right - r)
    cy = min(max(y, top + r), bottom - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def book(x, y):
    # An open book seen from above: two pages meeting at a spine, lines of text.
    left, right, top, bottom, spine = 5, 35, 9, 31, 20
    sag = 2.0 * math.sin(math.pi * (abs(x - spine) / (spine - left)))  # pages dip toward the spine
    page_top = top + 2 - sag * 0.5
    inside = left <= x <= right and page_top <= y <= bottom - (1.5 if abs(x - spine) < 1.5 else 0)
    if not inside:
        return None
    edge = (x < left + 2 or x > right - 2 or y < page_top + 2 or y > bottom - 2 or abs(x - spine) < 1)
    if edge:
        return INK
    for line in (15, 19, 23, 27):
        if abs(y - line) < 0.7 and (left + 4 <= x <= spine - 3 or spine + 3 <= x <= right - 4):
            return INK + (150,)
    return PAPER


def slide(x, y):
    # A presentation slide: framed sheet with a title bar and two text lines.
    if not in_rounded(x, y, 4, 8, 36, 32, 3):
        return None
    if not in_rounded(x, y, 6, 10, 34, 30, 1.5):
        return INK
    if in_rect(x, y, 9, 13, 25, 15.5):
        return INK
    if in_rect(x, y, 9, 19, 30, 20.2) or in_rect(x, y, 9, 23.5, 27, 24.7):
        return INK + (150,)
    return PAPER


def arrow(pointing_up):
    # The navigation arrow of the pack (a ring holding a triangle), turned up or down.
    def shade(x, y):
        cx = cy = 16
        d = math.hypot(x - cx, y - cy)
        if 11.5 <= d <= 14.5:
            return INK
        t = (y - 8.5) if pointing_up else (23.5 - y)  # distance from the apex
        if 0 <= t <= 13 and abs(x - cx) <= t * 0.62:
            return INK
        return None
    return shade


def sign(with_vertical, face, edge):
    # The pack's bold plus (or, without its upright, a minus) with a dark outline.
    def inside(x, y, grow):
        bar = in_rounded(x, y, 4 - grow, 12 - grow, 28 + grow, 20 + grow, 2 + grow)
        upright = with_vertical and in_rounded(x, y, 12 - grow, 4 - grow, 20 + grow, 28 + grow, 2 + grow)
        return bar or upright

    def shade(x, y):
        if inside(x, y, 0):
            return face
        if inside(x, y, 2.2):
            return edge
        return None
    return shade


def main():
    os.makedirs(ICONS, exist_ok=True)
    write_png(os.path.join(ICONS, "open_book.png"), 40, book)
    write_png(os.path.join(ICONS, "slide.png"), 40, slide)
    write_png(os.path.join(ICONS, "up.png"), 32, arrow(True))
    write_png(os.path.join(ICONS, "down.png"), 32, arrow(False))
    write_png(os.path.join(ICONS, "plus.png"), 32, sign(True, GREEN, GREEN_EDGE))
    write_png(os.path.join(ICONS, "minus.png"), 32, sign(False, RED, RED_EDGE))


if __name__ == "__main__":
    main()
