#!/usr/bin/env python3
"""Draws the test player's icons into resources/skins/icons.

    python3 testtools/make_icons.py

Pure Python (zlib and struct only): flat shapes in the suite's lilac ink on a
transparent ground, sampled 4 x 4 per pixel for smooth edges.
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ICONS = os.path.normpath(os.path.join(HERE, "..", "resources", "skins", "icons"))

INK = (84, 76, 128)
ACCENT = (76, 150, 96)
SIZE = 64
SAMPLES = 4


def write_png(path, inside, colour):
    rows = bytearray()
    for y in range(SIZE):
        rows.append(0)
        for x in range(SIZE):
            hits = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    px = (x + (sx + 0.5) / SAMPLES) / SIZE
                    py = (y + (sy + 0.5) / SAMPLES) / SIZE
                    if inside(px, py):
                        hits += 1
            alpha = round(255 * hits / (SAMPLES * SAMPLES))
            rows.extend((colour[0], colour[1], colour[2], alpha))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) \
        + chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


def in_circle(px, py, cx, cy, r):
    return (px - cx) ** 2 + (py - cy) ** 2 <= r * r


def side(ax, ay, bx, by, px, py):
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax)


def in_triangle(px, py, a, b, c):
    d1 = side(*a, *b, px, py)
    d2 = side(*b, *c, px, py)
    d3 = side(*c, *a, px, py)
    neg = d1 < 0 or d2 < 0 or d3 < 0
    pos = d1 > 0 or d2 > 0 or d3 > 0
    return not (neg and pos)


def near_segment(px, py, a, b, width):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    qx, qy = ax + t * dx, ay + t * dy
    return (px - qx) ** 2 + (py - qy) ** 2 <= (width / 2) ** 2


def arrow(pointing_right):
    def inside(px, py):
        x = px if pointing_right else 1.0 - px
        # a ring with a chevron inside
        ring = in_circle(x, py, 0.5, 0.5, 0.47) and not in_circle(x, py, 0.5, 0.5, 0.39)
        head = in_triangle(x, py, (0.40, 0.24), (0.74, 0.5), (0.40, 0.76))
        return ring or head
    return inside


def finish(px, py):
    ring = in_circle(px, py, 0.5, 0.5, 0.47) and not in_circle(px, py, 0.5, 0.5, 0.39)
    tick = near_segment(px, py, (0.27, 0.52), (0.44, 0.69), 0.11) or \
        near_segment(px, py, (0.44, 0.69), (0.74, 0.33), 0.11)
    return ring or tick


def main():
    os.makedirs(ICONS, exist_ok=True)
    write_png(os.path.join(ICONS, "next.png"), arrow(True), INK)
    write_png(os.path.join(ICONS, "previous.png"), arrow(False), INK)
    write_png(os.path.join(ICONS, "finish_test.png"), finish, ACCENT)


if __name__ == "__main__":
    main()
