#!/usr/bin/env python3
"""Checks an exported package with tools independent of the exporter.

usage: check-package.py PACKAGE.zip scorm12|scorm2004 VALIDATE_MANIFEST_SH

Unpacks the archive with zipfile, validates imsmanifest.xml with xmllint against the
schemas of its edition, parses CourseTree.json as JSON and every page file as XML, and
checks that every file the manifest, the course tree and the pages name is in the
package. Prints a JSON summary on success; exits 1 with the reasons otherwise.
"""
import json
import os
import re
import subprocess
import sys
import tempfile
import zipfile
import xml.etree.ElementTree as ET

XHTML = "{http://www.w3.org/1999/xhtml}"


def main():
    package, edition, validator = sys.argv[1:4]
    problems = []
    with zipfile.ZipFile(package) as archive, tempfile.TemporaryDirectory() as root:
        bad = archive.testzip()
        if bad:
            problems.append("corrupt entry " + bad)
        names = set(archive.namelist())
        archive.extractall(root)

        manifest = os.path.join(root, "imsmanifest.xml")
        check = subprocess.run(["bash", validator, edition, manifest], capture_output=True, text=True)
        if check.returncode != 0:
            problems.append("manifest invalid: " + check.stdout + check.stderr)
        tree = ET.parse(manifest)
        lesson = [r for r in tree.iter() if r.tag.endswith("}resource") and r.get("identifier") == "havingfun_resource"]
        if len(lesson) != 1:
            problems.append("expected one lesson resource, found %d" % len(lesson))
        listed = [f.get("href") for f in lesson[0]] if lesson else []
        for href in listed:
            if href not in names:
                problems.append("manifest names missing file " + href)

        with open(os.path.join(root, "CourseTree.json"), encoding="utf-8") as f:
            course = json.load(f)
        pages = []

        def walk(entries, depth):
            for entry in entries:
                pages.append((entry["idPage"], entry["name"], depth))
                walk(entry["childs"], depth + 1)

        walk(course["courseTree"], 0)
        referenced = set()
        for page, _, _ in pages:
            if page not in names:
                problems.append("course tree names missing page " + page)
                continue
            if page not in listed:
                problems.append("manifest does not list page " + page)
            text = open(os.path.join(root, page), encoding="utf-8").read()
            if "\n" in text:
                problems.append(page + " is not one line")
            try:
                html = ET.fromstring(text)
            except ET.ParseError as error:
                problems.append(page + " is no XML: " + str(error))
                continue
            for element in html.iter():
                tag = element.tag.replace(XHTML, "")
                ref = None
                if tag in ("img", "source", "embed"):
                    ref = element.get("src", "").strip()
                elif tag == "a" and element.get("class") == "showBlock":
                    ref = element.get("filename")
                if ref:
                    referenced.add(ref)
                    if ref not in names:
                        problems.append(page + " names missing file " + ref)
            script = html.find(".//" + XHTML + "script")
            if script is None or not re.fullmatch(r"/\*\{fn: \{.*\}\}\*/", script.text or ""):
                problems.append(page + " has no scenario block")
        for ref in referenced:
            if ref not in listed:
                problems.append("manifest does not list " + ref)

    if problems:
        print("\n".join(problems))
        return 1
    print(json.dumps({"pages": [[p, n, d] for p, n, d in pages], "files": listed,
                      "entries": sorted(names)}))
    return 0


if __name__ == "__main__":
    sys.exit(main())
