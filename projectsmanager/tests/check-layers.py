#!/usr/bin/env python3
"""Checks the include arrows of the projects manager's layers.

Each layer includes its own files and those of the layers below it, always by path
from a layer root ("model/pxdocument.h"), never through "../". The build refuses an
include into a higher layer written by path; this check also catches one written
relative to the including file.
"""
import os
import re
import sys

LAYERS = {
    'model': {'model'},
    'items': {'model', 'items'},
    'formats': {'model', 'items', 'formats', 'office'},
    'office': {'model', 'items', 'formats', 'office'},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def main(root):
    folders = {name for name in os.listdir(root) if os.path.isdir(os.path.join(root, name))}
    faults = []
    for layer, allowed in LAYERS.items():
        for folder, _, files in os.walk(os.path.join(root, layer)):
            if '/tests' in folder[len(root):]:
                continue
            for name in files:
                if not name.endswith(('.h', '.cpp')):
                    continue
                path = os.path.join(folder, name)
                with open(path, encoding='utf-8') as source:
                    text = source.read()
                for target in INCLUDE.findall(text):
                    first = target.split('/')[0]
                    if '..' in target.split('/'):
                        faults.append('%s: "%s" climbs out of its folder' % (path, target))
                    elif first in folders and first not in allowed:
                        faults.append('%s: "%s" is above the %s layer' % (path, target, layer))
                    elif '/' not in target and os.path.exists(os.path.join(folder, target)):
                        faults.append('%s: "%s" is not written by path from its layer root' % (path, target))
    for fault in faults:
        print(fault)
    print('%d include faults' % len(faults))
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
