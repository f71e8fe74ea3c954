#!/usr/bin/env python3
"""Draws the button icons of the file and server dialogs into resources/skins/icons.

    python3 widgets/dialogs/make_dialog_icons.py

Pure Python (zlib and struct only): 32 x 32 RGBA pictures, flat shapes sampled
4 x 4 per pixel for smooth edges, transparent around the shapes like the other
dialog button icons (ok.png, cancel.png).
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ICONS = os.path.normpath(os.path.join(HERE, "..", "..", "resources", "skins", "icons"))

SIZE = 32
SAMPLES = 4

BLUE = (59, 124, 190, 255)         # the header band's blue, lightened
BLUE_EDGE = (28, 74, 120, 255)
FOLDER = (236, 190, 82, 255)       # folder body
FOLDER_EDGE = (184, 134, 42, 255)  # folder outline and tab
GREEN = (66, 178, 84, 255)         # the tick of ok.png
GREEN_EDGE = (36, 112, 48, 255)
PENCIL = (242, 170, 60, 255)
PENCIL_EDGE = (120, 84, 30, 255)
LEAD = (60, 60, 60, 255)
TIP = (246, 222, 180, 255)
NONE = (0, 0, 0, 0)


def write_png(path, pixel):
    rows = bytearray()
    for y in range(SIZE):
        rows.append(0)
        for x in range(SIZE):
            total = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    r, g, b, a = pixel(x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES)
                    # Premultiplied sums so transparent samples add no colour.
                    total[0] += r * a
                    total[1] += g * a
                    total[2] += b * a
                    total[3] += a
            alpha = total[3] / SAMPLES ** 2
            if total[3] > 0:
                rows.extend(round(c / total[3]) for c in total[:3])
            else:
                rows.extend((0, 0, 0))
            rows.append(round(alpha))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


def in_rounded(x, y, left, top, right, bottom, radius):
    if not (left <= x <= right and top <= y <= bottom):
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def in_polygon(x, y, points):
    inside = False
    j = len(points) - 1
    for i, (xi, yi) in enumerate(points):
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def folder(x, y):
    # A folder with its tab; the edge is the same shape one pixel larger.
    if in_rounded(x, y, 5, 9, 27, 26, 2) or in_rounded(x, y, 4, 10, 28, 27, 2):
        inner = in_rounded(x, y, 5.5, 11.5, 26.5, 25.5, 1.5)
        return FOLDER if inner else FOLDER_EDGE
    if in_rounded(x, y, 4, 6, 14, 12, 2):
        return FOLDER_EDGE
    return None


def outlined(inside, x, y, fill, edge, width=1.3):
    # Dark edge like ok.png and cancel.png: a point near the shape but not deep in it.
    if not any(inside(x + dx * width, y + dy * width)
               for dx, dy in ((0, 0), (1, 0), (-1, 0), (0, 1), (0, -1),
                              (0.7, 0.7), (-0.7, 0.7), (0.7, -0.7), (-0.7, -0.7))):
        return NONE
    deep = all(inside(x + dx * width, y + dy * width)
               for dx, dy in ((0, 0), (1, 0), (-1, 0), (0, 1), (0, -1),
                              (0.7, 0.7), (-0.7, 0.7), (0.7, -0.7), (-0.7, -0.7)))
    return fill if deep else edge


def up_button(x, y):
    # An arrow pointing up: "one level up".
    head = [(16, 3), (28, 15), (20.5, 15), (20.5, 28), (11.5, 28), (11.5, 15), (4, 15)]
    return outlined(lambda px, py: in_polygon(px, py, head), x, y, BLUE, BLUE_EDGE)


def new_folder(x, y):
    # The folder with a green plus badge in its lower right corner.
    if in_rounded(x, y, 17, 15, 31, 29, 7):
        plus = (abs(x - 24) <= 1.3 and 18 <= y <= 26) or (abs(y - 22) <= 1.3 and 20 <= x <= 28)
        if plus:
            return (255, 255, 255, 255)
        return GREEN if in_rounded(x, y, 18, 16, 30, 28, 6) else GREEN_EDGE
    return folder(x - 1, y - 2) or NONE


def add(x, y):
    # A bold green plus.
    def plus(px, py):
        return in_rounded(px, py, 12, 4, 20, 28, 2) or in_rounded(px, py, 4, 12, 28, 20, 2)
    return outlined(plus, x, y, GREEN, GREEN_EDGE)


def edit(x, y):
    # A pencil lying from the top right to the bottom left.
    c, s = math.cos(math.radians(45)), math.sin(math.radians(45))
    # u runs along the pencil from its tip (0) to its end (30); v across it.
    u = (x - 4) * c - (y - 28) * s
    v = (x - 4) * s + (y - 28) * c
    if u < 0 or u > 30:
        return NONE
    half = 4.0
    if u < 8:
        width = half * u / 8
        if abs(v) > width:
            return NONE
        return LEAD if u < 3 else TIP
    if abs(v) > half:
        return NONE
    if u > 26:
        return PENCIL_EDGE
    return PENCIL_EDGE if abs(v) > half - 1.2 else PENCIL


if __name__ == "__main__":
    os.makedirs(ICONS, exist_ok=True)
    write_png(os.path.join(ICONS, "up_button.png"), up_button)
    write_png(os.path.join(ICONS, "new_folder.png"), new_folder)
    write_png(os.path.join(ICONS, "add.png"), add)
    write_png(os.path.join(ICONS, "edit.png"), edit)
