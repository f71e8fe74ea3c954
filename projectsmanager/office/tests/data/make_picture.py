#!/usr/bin/env python3
"""Writes picture.png, the 32 x 24 picture used by every office fixture (sky, sun, ground)."""
import struct
import zlib


def pixel(x, y):
    if (x - 24) ** 2 + (y - 6) ** 2 <= 16:
        return (250, 210, 40)
    if y >= 16:
        return (60, 150, 60)
    return (120, 180, 235)


def png(width, height):
    rows = b''.join(b'\x00' + b''.join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)

    header = struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)
    return b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b'')


if __name__ == '__main__':
    with open('picture.png', 'wb') as out:
        out.write(png(32, 24))
