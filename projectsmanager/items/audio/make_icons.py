#!/usr/bin/env python3
"""Draws the audio player's button icons into resources/skins/icons. The test
launcher's button is drawn by items/testlauncher/make_test_button.py.

    python3 projectsmanager/items/audio/make_icons.py

Pure Python (zlib and struct only). Shapes are sampled 4 x 4 per pixel for smooth
edges. The background is pure white: the items mask white pixels out, so only the
shapes show on the page.
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SKINS = os.path.normpath(os.path.join(HERE, "..", "..", "..", "resources", "skins"))

WHITE = (255, 255, 255)
INK = (84, 76, 128)        # the dark lilac of the item frames, deepened
SAMPLES = 4


def write_png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            total = [0, 0, 0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    colour = pixel(x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES)
                    for i in range(3):
                        total[i] += colour[i]
            rows.extend(round(c / SAMPLES ** 2) for c in total)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(png)


def in_triangle(x, y, left, top, right, bottom):
    # A right-pointing triangle: apex at (right, middle).
    middle = (top + bottom) / 2
    if x < left or x > right:
        return False
    half = (bottom - top) / 2 * (right - x) / (right - left)
    return middle - half <= y <= middle + half


def in_rounded(x, y, left, top, right, bottom, radius):
    if not (left <= x <= right and top <= y <= bottom):
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def play(x, y):
    return INK if in_triangle(x, y, 9, 6, 27, 26) else WHITE


def pause(x, y):
    bar = 6 <= y <= 26 and (8 <= x <= 14 or 18 <= x <= 24)
    return INK if bar else WHITE


def stop(x, y):
    return INK if in_rounded(x, y, 7, 7, 25, 25, 2) else WHITE


if __name__ == "__main__":
    icons = os.path.join(SKINS, "icons")
    write_png(os.path.join(icons, "play.png"), 32, 32, play)
    write_png(os.path.join(icons, "pause.png"), 32, 32, pause)
    write_png(os.path.join(icons, "stop.png"), 32, 32, stop)
