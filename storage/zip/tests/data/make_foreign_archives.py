#!/usr/bin/env python3
"""Packs one folder with Info-ZIP zip and with Python's zipfile, in the shapes
other tools write: stored, deflated, and streamed (sizes and CRC in data
descriptors after the data, general-purpose bit 3), with folder entries.

usage: make_foreign_archives.py SOURCE_FOLDER OUTPUT_FOLDER
"""
import os
import subprocess
import sys
import zipfile


class Unseekable:
    """A write-only stream: zipfile then writes data descriptors."""

    def __init__(self, f):
        self.f = f

    def write(self, b):
        return self.f.write(b)

    def flush(self):
        self.f.flush()


def walk(source):
    for root, dirs, files in os.walk(source):
        dirs.sort()
        rel = os.path.relpath(root, source)
        if rel != ".":
            yield rel.replace(os.sep, "/") + "/", None
        for name in sorted(files):
            path = os.path.join(root, name)
            yield os.path.relpath(path, source).replace(os.sep, "/"), path


def python_archive(source, target, method, streamed):
    with open(target, "wb") as raw:
        out = Unseekable(raw) if streamed else raw
        with zipfile.ZipFile(out, "w", compression=method) as z:
            for name, path in walk(source):
                if path is None:
                    z.writestr(zipfile.ZipInfo(name), b"")
                elif streamed:
                    # Written through an open entry so the sizes follow the data.
                    with open(path, "rb") as f, z.open(name, "w") as entry:
                        entry.write(f.read())
                else:
                    z.write(path, name)


def infozip(source, target, args, streamed):
    if streamed:
        # Through a pipe: zip cannot seek back, so it writes data descriptors.
        done = subprocess.run(["zip", "-q", "-r"] + args + ["-", "."], cwd=source,
                              stdout=subprocess.PIPE, check=True)
        with open(target, "wb") as out:
            out.write(done.stdout)
    else:
        subprocess.run(["zip", "-q", "-r"] + args + [target, "."], cwd=source, check=True)


def main():
    source, out = sys.argv[1], os.path.abspath(sys.argv[2])
    os.makedirs(out, exist_ok=True)
    infozip(source, os.path.join(out, "infozip_deflated.zip"), ["-6"], False)
    infozip(source, os.path.join(out, "infozip_stored.zip"), ["-0"], False)
    infozip(source, os.path.join(out, "infozip_streamed.zip"), ["-6"], True)
    python_archive(source, os.path.join(out, "python_deflated.zip"), zipfile.ZIP_DEFLATED, False)
    python_archive(source, os.path.join(out, "python_stored.zip"), zipfile.ZIP_STORED, False)
    python_archive(source, os.path.join(out, "python_streamed.zip"), zipfile.ZIP_DEFLATED, True)


if __name__ == "__main__":
    main()
