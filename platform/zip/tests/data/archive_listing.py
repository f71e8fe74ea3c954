#!/usr/bin/env python3
"""Prints the files of a zip archive as JSON {name: md5 of content}, as Python's
zipfile reads them. Exit code 2 when an entry fails its CRC check, 3 when a
non-ASCII name is not marked as UTF-8, 4 when a Unix mode lets others write."""
import hashlib
import json
import sys
import zipfile

with zipfile.ZipFile(sys.argv[1]) as archive:
    if archive.testzip() is not None:
        sys.exit(2)
    listing = {}
    for info in archive.infolist():
        if not info.filename.isascii() and not info.flag_bits & 0x800:
            sys.exit(3)
        if info.create_system == 3 and (info.external_attr >> 16) & 0o022:
            sys.exit(4)
        if not info.is_dir():
            listing[info.filename] = hashlib.md5(archive.read(info)).hexdigest()
json.dump(listing, sys.stdout, ensure_ascii=False)
