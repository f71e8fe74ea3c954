#!/usr/bin/env python3
"""Writes the seed corpus of the archive reader: small valid archives in the
shapes other tools write, and hostile ones (forged sizes and offsets, zip
slip names, overlapping entries, broken directories).

usage: make_corpus.py OUTPUT_FOLDER   (needs Info-ZIP zip on the PATH)
"""
import io
import os
import struct
import subprocess
import sys
import tempfile
import zipfile
import zlib


def raw_deflate(data):
    c = zlib.compressobj(6, zlib.DEFLATED, -15)
    return c.compress(data) + c.flush()


def build(entries, comment=b""):
    """entries: dicts with name, data, method, crc, csize, usize, flags, offset."""
    body, central = b"", b""
    for e in entries:
        name = e["name"].encode("utf-8")
        offset = len(body)
        body += struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, e.get("flags", 0x800), e["method"], 0, 0x42A3,
                            e["crc"], e["csize"], e["usize"], len(name), 0) + name + e["data"]
        central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 0x31E, 20, e.get("flags", 0x800), e["method"], 0,
                               0x42A3, e["crc"], e["csize"], e["usize"], len(name), 0, 0, 0, 0, 0x80,
                               e.get("offset", offset)) + name
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(entries), len(entries), len(central), len(body),
                      len(comment))
    return body + central + end + comment


def entry(name, content, method=8, **forged):
    data = raw_deflate(content) if method == 8 else content
    e = dict(name=name, data=data, method=forged.pop("as_method", method), crc=zlib.crc32(content), csize=len(data), usize=len(content))
    e.update(forged)
    return e


def python_zip(streamed):
    raw = io.BytesIO()

    class Unseekable:
        def write(self, b):
            return raw.write(b)

        def flush(self):
            pass

    with zipfile.ZipFile(Unseekable() if streamed else raw, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr(zipfile.ZipInfo("dir/"), b"")
        if streamed:
            with z.open("dir/a.txt", "w") as f:
                f.write(b"streamed text " * 20)
        else:
            z.writestr("dir/a.txt", b"text " * 50)
        z.writestr("empty", b"")
        z.writestr("\u043f\u0440\u0438\u0432\u0435\u0442.txt", b"utf-8 name")
    return raw.getvalue()


def infozip():
    with tempfile.TemporaryDirectory() as d:
        os.makedirs(os.path.join(d, "s", "sub"))
        with open(os.path.join(d, "s", "a.txt"), "w") as f:
            f.write("info-zip " * 40)
        with open(os.path.join(d, "s", "sub", "b"), "w") as f:
            f.write("b\n")
        subprocess.run(["zip", "-q", "-r", "-6", os.path.join(d, "o.zip"), "."], cwd=os.path.join(d, "s"),
                       check=True)
        with open(os.path.join(d, "o.zip"), "rb") as f:
            return f.read()


def count_short(archive):
    """The end record counts one record fewer than the directory holds, as a
    16-bit count that wrapped does."""
    end = bytearray(archive[-22:])
    count = struct.unpack("<H", end[10:12])[0] - 1
    end[8:12] = struct.pack("<HH", count, count)
    return archive[:-22] + bytes(end)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    text = b"lesson page text " * 30
    good = build([entry("a.txt", text), entry("sub/b.bin", bytes(range(256)), 0)])
    cases = {
        "valid_ours_shape.zip": good,
        "valid_python.zip": python_zip(False),
        "valid_python_streamed.zip": python_zip(True),
        "valid_infozip.zip": infozip(),
        "valid_comment.zip": build([entry("c.txt", b"comment")], b"hello"),
        "slip_parent.zip": build([entry("../evil.txt", b"evil", 0), entry("ok.txt", b"ok", 0)]),
        "slip_absolute.zip": build([entry("/tmp/evil.txt", b"evil", 0)]),
        "slip_backslash.zip": build([entry("a\\..\\..\\evil.txt", b"evil", 0)]),
        "slip_drive.zip": build([entry("C:/evil.txt", b"evil", 0)]),
        "forged_usize.zip": build([entry("big.bin", b"\0" * 100, usize=0x7FFFFF00)]),
        "forged_csize.zip": build([entry("c.bin", text, csize=0x7FFFFFF0)]),
        "forged_offset.zip": build([entry("a.txt", text), entry("b.txt", text, offset=0x7FFF0000)]),
        "stored_longer.zip": build([entry("s.txt", b"12345678", 0, usize=4)]),
        "bad_crc.zip": build([entry("a.txt", text, crc=0)]),
        "unknown_method.zip": build([entry("m.txt", text, 0, as_method=12)]),
        "file_and_folder.zip": build([entry("x", b"file", 0), entry("x/y.txt", b"inner", 0)]),
        "overlap.zip": build([entry("0.bin", b"\0" * 4096)] +
                             [entry("%d.bin" % i, b"", 0, as_method=8, csize=0, usize=4096, offset=0)
                              for i in range(1, 8)]),
        "many_small_bombs.zip": build([entry("%d.bin" % i, bytes(16 << 20)) for i in range(3)]),
        "count_short.zip": count_short(good),
        "truncated_end.zip": good[:-7],
        "trailing_byte.zip": good + b"x",
    }
    for name, data in cases.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
