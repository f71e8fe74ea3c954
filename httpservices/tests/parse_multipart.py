#!/usr/bin/env python3
"""Parses a log upload body with Python's email package and prints its parts
as JSON: field name, file name, content type and the zip entries of each part."""
import base64
import email
import email.policy
import io
import json
import sys
import zipfile


def main():
    with open(sys.argv[1], "rb") as f:
        body = f.read()
    boundary = sys.argv[2]
    raw = (b"Content-Type: multipart/form-data; boundary=" + boundary.encode() +
           b"\r\n\r\n" + body)
    message = email.message_from_bytes(raw, policy=email.policy.HTTP)
    result = {"defects": [type(d).__name__ for d in message.defects], "parts": []}
    for part in message.iter_parts():
        payload = part.get_payload(decode=True)
        with zipfile.ZipFile(io.BytesIO(payload)) as archive:
            if archive.testzip() is not None:
                raise SystemExit("corrupt zip entry")
            entries = {info.filename: base64.b64encode(archive.read(info)).decode()
                       for info in archive.infolist()}
        result["parts"].append({
            "name": part.get_param("name", header="content-disposition"),
            "filename": part.get_filename(),
            "contentType": part.get_content_type(),
            "disposition": part.get_content_disposition(),
            "entries": entries,
            "defects": [type(d).__name__ for d in part.defects],
        })
    json.dump(result, sys.stdout)


if __name__ == "__main__":
    main()
