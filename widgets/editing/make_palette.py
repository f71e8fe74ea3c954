#!/usr/bin/env python3
"""Draws the colour chart of the font colour dialog into resources/skins/palette1.png.

    python3 widgets/editing/make_palette.py

Pure Python (zlib, struct and colorsys only). A 200 x 160 RGBA picture: hues from
left to right, from light at the top through full colour to dark, and a grey
ramp along the bottom, inside a rounded frame; the corners outside the frame
are transparent, so the dialog masks them out.
"""
import colorsys
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
TARGET = os.path.normpath(os.path.join(HERE, "..", "..", "resources", "skins", "palette1.png"))

WIDTH, HEIGHT = 200, 160
RADIUS = 16
GREY_ROWS = 24


def inside(x, y):
    cx = min(max(x, RADIUS), WIDTH - 1 - RADIUS)
    cy = min(max(y, RADIUS), HEIGHT - 1 - RADIUS)
    return (x - cx) ** 2 + (y - cy) ** 2 <= RADIUS ** 2


def colour(x, y):
    if y >= HEIGHT - GREY_ROWS:
        level = round(255 * x / (WIDTH - 1))
        return (level, level, level)
    hue = x / WIDTH
    # 0.92 (almost white) at the top down to 0.12 (almost black) above the greys.
    lightness = 0.92 - 0.80 * y / (HEIGHT - GREY_ROWS - 1)
    r, g, b = colorsys.hls_to_rgb(hue, lightness, 1.0)
    return (round(r * 255), round(g * 255), round(b * 255))


def main():
    rows = bytearray()
    for y in range(HEIGHT):
        rows.append(0)
        for x in range(WIDTH):
            if inside(x, y):
                rows.extend(colour(x, y) + (255,))
            else:
                rows.extend((0, 0, 0, 0))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 6, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    with open(TARGET, "wb") as out:
        out.write(png)


if __name__ == "__main__":
    main()
