#!/usr/bin/env python3
"""Writes the archives made by Python's zipfile that the unpacking tests read.

Run from this folder:  python3 make_python_archives.py
(python_streamed.zip and python_mixed.zip were made with Python 3.11.)

The LibreOffice packages beside them were made with LibreOffice 7 from its own
templates:
  soffice --headless --convert-to docx idxexample.odt   -> lo_index.docx
  soffice --headless --convert-to pptx Focus.otp        -> lo_focus.pptx
"""
import io
import zipfile

# Name -> content; the names cover nesting, a blank and non-ASCII letters.
CONTENTS = {
    "document.xml": b"<!DOCTYPE PlurexProject>\n<Version_20130212/>\n" * 40,
    "media/picture one.bin": bytes(range(256)) * 8,
    "Übung/формула_α.txt": "Größe ≤ 2π — ясно\n".encode("utf-8") * 20,
    "empty.txt": b"",
}


class Unseekable(io.RawIOBase):
    """A write-only stream without tell/seek: zipfile then writes data descriptors."""

    def __init__(self, target):
        self.target = target

    def writable(self):
        return True

    def write(self, data):
        self.target.write(data)
        return len(data)


def streamed():
    with open("python_streamed.zip", "wb") as out:
        with zipfile.ZipFile(Unseekable(out), "w", zipfile.ZIP_DEFLATED) as archive:
            for name, data in CONTENTS.items():
                with archive.open(name, "w") as entry:
                    entry.write(data)


def mixed():
    with zipfile.ZipFile("python_mixed.zip", "w") as archive:
        archive.writestr(zipfile.ZipInfo("media/"), b"")
        for i, (name, data) in enumerate(CONTENTS.items()):
            method = zipfile.ZIP_STORED if i % 2 else zipfile.ZIP_DEFLATED
            archive.writestr(name, data, compress_type=method)


if __name__ == "__main__":
    streamed()
    mixed()
