#!/usr/bin/env python3
"""Fails when a text the programs show has no finished translation.

The texts are extracted with lupdate from the sources (tests, benchmarks and
fuzzers left out) into a temporary file, and the titles and tool tips of the
toolbar and panel files are added in their context "Panels". Each text must
have a finished, non-empty translation in one of the given translation files
that keeps the source's %1-style place markers; a text with %n needs every
plural form of the language. The translation files themselves are only read.
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

SOURCE_SUFFIXES = ('.cpp', '.h', '.ui')
# Folders whose code never reaches a user of the programs.
SKIPPED_FOLDERS = {'tests', 'bench', 'fuzz', 'testsupport', 'resources', 'cmake', '.git', '.ci'}
PANEL_FOLDERS = ('toolbars', os.path.join('skins', 'panels'))
PLURAL_FORMS = {'ru': 3, 'en': 2}
MARKER = re.compile(r'%(?:\d+|n)')
# A function of its own named tr() translates in whatever context it names,
# while lupdate files its texts under the enclosing class: they would never
# be found at run time.
OWN_TR = re.compile(r'^\s*(?:static\s+|inline\s+)*QString\s+tr\s*\(', re.MULTILINE)


def source_files(root):
    files = []
    for folder, subfolders, names in os.walk(root):
        if os.path.exists(os.path.join(folder, 'CMakeCache.txt')):
            subfolders[:] = []
            continue
        subfolders[:] = sorted(d for d in subfolders if d not in SKIPPED_FOLDERS and not d.startswith('build'))
        files += [os.path.join(folder, n) for n in sorted(names) if n.endswith(SOURCE_SUFFIXES)]
    return files


def run_lupdate(lupdate, root, scratch, locations='none'):
    """The .ts file, in scratch, of every text lupdate finds in the sources."""
    listing = os.path.join(scratch, 'sources.lst')
    with open(listing, 'w', encoding='utf-8') as out:
        out.write('\n'.join(source_files(root)) + '\n')
    ts = os.path.join(scratch, 'extracted.ts')
    run = subprocess.run([lupdate, '-silent', '-locations', locations, '-no-obsolete', '@' + listing, '-ts', ts],
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, universal_newlines=True)
    if run.returncode != 0 or not os.path.exists(ts):
        sys.exit('lupdate failed:\n' + run.stdout)
    return ts


def extracted_texts(lupdate, root):
    """(context, source, comment, plural) of every text lupdate finds."""
    with tempfile.TemporaryDirectory() as scratch:
        ts = run_lupdate(lupdate, root, scratch)
        texts = []
        for context in ET.parse(ts).getroot().iter('context'):
            name = context.findtext('name')
            for message in context.iter('message'):
                texts.append((name, message.findtext('source'), message.findtext('comment') or '',
                              message.get('numerus') == 'yes'))
        return texts


def own_tr_functions(root):
    found = []
    for path in source_files(root):
        with open(path, encoding='utf-8', errors='replace') as source:
            text = source.read()
        for match in OWN_TR.finditer(text):
            line = text.count('\n', 0, match.start()) + 1
            found.append('%s:%d: a function of its own named tr() hides the translation context from lupdate'
                         % (os.path.relpath(path, root), line))
    return found


def panel_texts(resources):
    texts = set()
    for sub in PANEL_FOLDERS:
        folder = os.path.join(resources, sub)
        if not os.path.isdir(folder):
            continue
        for name in sorted(os.listdir(folder)):
            if not name.endswith('.xml'):
                continue
            for element in ET.parse(os.path.join(folder, name)).getroot().iter():
                tip = element.get('tooltip')
                if tip:
                    texts.add(('Panels', tip, '', False))
    return sorted(texts)


def translations(ts_files):
    """(context, source, comment) -> list of finished translation forms."""
    known = {}
    for path in ts_files:
        for context in ET.parse(path).getroot().iter('context'):
            name = context.findtext('name')
            for message in context.iter('message'):
                translation = message.find('translation')
                if translation is None or translation.get('type') in ('unfinished', 'vanished', 'obsolete'):
                    continue
                forms = [f.text or '' for f in translation.iter('numerusform')] or [translation.text or '']
                key = (name, message.findtext('source'), message.findtext('comment') or '')
                known[key] = forms  # the file installed last is asked first
    return known


def problem(text, forms, plural, language):
    _, source, _, _ = text
    if forms is None:
        return 'no finished translation'
    if plural and len(forms) < PLURAL_FORMS.get(language, 1):
        return 'needs %d plural forms' % PLURAL_FORMS[language]
    for form in forms:
        if source.strip() and not form.strip():
            return 'empty translation'
        wanted = set(MARKER.findall(source))
        found = set(MARKER.findall(form))
        if plural:  # a plural form may spell its number out
            wanted.discard('%n')
            found.discard('%n')
        if found != wanted:
            return 'place markers differ: %s' % ' '.join(sorted(found ^ wanted))
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument('--lupdate', default='lupdate')
    parser.add_argument('--source', required=True, help='root of the source tree')
    parser.add_argument('--language', default='ru')
    parser.add_argument('ts', nargs='+', help='translation files of the language in the order the programs install them')
    args = parser.parse_args()

    texts = extracted_texts(args.lupdate, args.source)
    missing = own_tr_functions(args.source)
    # A refresh of the translation files with lupdate keeps only what the
    # sources list, so every toolbar and panel text must be listed there too.
    for text in panel_texts(os.path.join(args.source, 'resources')):
        if text not in texts:
            missing.append('%s: "%s" (read from a toolbar or panel file but not listed in the sources)'
                           % text[:2])
            texts.append(text)
    known = translations(args.ts)
    for text in texts:
        context, source, comment, plural = text
        why = problem(text, known.get((context, source, comment)), plural, args.language)
        if why:
            missing.append('%s: "%s" (%s)' % (context, source.replace('\n', '\\n'), why))
    for line in missing:
        print(line)
    print('%d of %d texts without a finished "%s" translation' % (len(missing), len(texts), args.language))
    return 1 if missing else 0


if __name__ == '__main__':
    sys.exit(main())
