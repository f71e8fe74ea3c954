#!/usr/bin/env python3
"""Fails when a text the programs show is badly written.

Every text a user can see is extracted with lupdate as check-translations.py
does (the toolbar and panel tool tips included) and read as it is shown:
English is the finished English translation, or the source text where there
is none; Russian is the finished Russian translation (a missing one is the
other checker's business). Each shown text must have

  - no doubled space,
  - no letter right after a sentence mark (. , ! ? : ;),
  - no quotation mark glued to a word on its outer side (Project"X"will),
  - no programmer's name shown as a word (camelCase or snake_case).

Rich texts are read without their HTML markup. Known legitimate exceptions
are listed, with the reason, in ALLOWED below. Each offending text is printed
with its language, the file it comes from and its translation context.
"""

import argparse
import html
import os
import re
import sys
import tempfile
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
translations_checker = __import__('check-translations')

# Words and marks that look like a fault but are what the user should read.
ALLOWED = [
    # Product and format names are spelled by their owners.
    r'\bPlurexPro\w*', r'\bMathML\b', r'\bLaTeX\b', r'\bYouTube\b', r'\bPowerPoint\b', r'\bJavaScript\b',
    # File extensions and file-name patterns: "*.pxf", " .docx", "document.xml".
    r'(?:(?<=[\s(*])|^)\.[a-z0-9]{1,5}\b',
    r'\b\w+\.(?:pxf|xml|zip|png|jpg|txt|docx|pptx|html?|swf|svg|qm|hsr)\b',
    # Addresses: a web address or a host name, and the abbreviations that carry a full stop.
    r'\b(?:https?|ftp)://\S+', r'\bwww\.\S+', r'\b[a-z0-9-]+(?:\.[a-z0-9-]+)+\.(?:com|org|net|ru)\b',
    r'\be\.g\.', r'\bi\.e\.', r'\bт\.\s?е\.', r'\bт\.\s?д\.', r'\bт\.\s?п\.',
    # Filter lists ("Pictures (*.png);;Vectors (*.svg)") are split at ";;" into one item a filter.
    r';;',
    # Default names of a new project or slide: they become file and server names,
    # where a blank is refused.
    r'\b(?:Project|Slide|Проект|Слайд)_\d+\b',
    # Designer's placeholder of a label that the dialog fills before it shows.
    r'^TextLabel$',
    # Ellipses that end a text, and place markers such as %1 or %n.
    r'\.\.\.$', r'%(?:\d+|n|L\d+)',
]
ALLOWED_RE = re.compile('|'.join('(?:%s)' % a for a in ALLOWED))

SENTENCE_MARK_THEN_LETTER = re.compile(r'[.,!?:;]+(?=[^\W\d_])')
DOUBLE_SPACE = re.compile(r'  +')
CAMEL_CASE = re.compile(r'\b(?:[a-zа-яё]+[A-ZА-ЯЁ]|[A-ZА-ЯЁ][a-zа-яё]+[A-ZА-ЯЁ][a-zа-яё])\w*')
SNAKE_CASE = re.compile(r'\b[^\W\d_]+_\w+')
QUOTE = re.compile(r'["«»“”„]')
TAG = re.compile(r'<[^<>]*>')
LETTER = re.compile(r'[^\W_]')


def is_rich(text):
    return bool(re.match(r'\s*<(?:html|!DOCTYPE|qt|p|b|i|span|a|br)\b', text, re.IGNORECASE))


def readable(text):
    """The text as read: markup and entities of a rich text replaced by blanks,
    allowed names and marks by a neutral character that is neither a letter nor a blank."""
    if is_rich(text):
        text = html.unescape(TAG.sub(' ', text))
        text = re.sub(r'\s+', ' ', text)
    return ALLOWED_RE.sub('\x00', text)


def glued_quote(text):
    """A quotation mark whose outer side touches a letter: an opening mark right
    after a letter, a closing one right before a letter."""
    marks = [m for m in QUOTE.finditer(text)]
    straight = [m for m in marks if m.group() == '"']
    for index, m in enumerate(straight):
        opening = index % 2 == 0
        if opening and m.start() > 0 and LETTER.match(text[m.start() - 1]):
            return m
        if not opening and m.end() < len(text) and LETTER.match(text[m.end()]):
            return m
    for m in marks:
        if m.group() in '«“„' and m.start() > 0 and LETTER.match(text[m.start() - 1]):
            return m
        if m.group() in '»”' and m.end() < len(text) and LETTER.match(text[m.end()]):
            return m
    return None


def faults(text):
    """Why the shown text is wrong, each rule once; empty when it is right."""
    shown = readable(text)
    found = []
    if DOUBLE_SPACE.search(shown):
        found.append('doubled space')
    mark = SENTENCE_MARK_THEN_LETTER.search(shown)
    if mark:
        found.append('letter right after "%s"' % mark.group())
    if glued_quote(shown):
        found.append('quotation mark glued to a word')
    name = CAMEL_CASE.search(shown) or SNAKE_CASE.search(shown)
    if name:
        found.append('programmer\'s name "%s"' % name.group())
    return found


def extracted_texts(lupdate, root):
    """(context, source, comment, plural, where) of every text the programs show."""
    with tempfile.TemporaryDirectory() as scratch:
        ts = translations_checker.run_lupdate(lupdate, root, scratch, 'absolute')
        texts = []
        for context in ET.parse(ts).getroot().iter('context'):
            name = context.findtext('name')
            for message in context.iter('message'):
                location = message.find('location')
                where = ''
                if location is not None:
                    path = os.path.normpath(os.path.join(scratch, location.get('filename')))
                    where = '%s:%s' % (os.path.relpath(path, root), location.get('line'))
                texts.append((name, message.findtext('source'), message.findtext('comment') or '',
                              message.get('numerus') == 'yes', where))
    for context, source, comment, plural in translations_checker.panel_texts(os.path.join(root, 'resources')):
        if not any(t[:3] == (context, source, comment) for t in texts):
            texts.append((context, source, comment, plural, 'resources/toolbars'))
    return texts


def finished(ts_files):
    """(context, source, comment) -> (translation forms, file name), the file installed last first."""
    known = {}
    for path in ts_files:
        for key, forms in translations_checker.translations([path]).items():
            known[key] = (forms, os.path.basename(path))
    return known


def problems(texts, english, russian):
    lines = []
    for context, source, comment, _, where in texts:
        key = (context, source, comment)
        shown = []
        if key in english:
            shown += [('en', english[key][1], form) for form in english[key][0]]
        else:
            shown.append(('en', where or 'source', source))
        if key in russian:
            shown += [('ru', russian[key][1], form) for form in russian[key][0]]
        for language, origin, text in shown:
            for why in faults(text):
                lines.append('%s %s [%s]: "%s" (%s)' % (language, origin, context, text.replace('\n', '\\n'), why))
    return sorted(set(lines))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--lupdate', default='lupdate')
    parser.add_argument('--source', required=True, help='root of the source tree')
    parser.add_argument('--english', nargs='+', default=[], help='English translation files, in installing order')
    parser.add_argument('--russian', nargs='+', default=[], help='Russian translation files, in installing order')
    args = parser.parse_args()

    texts = extracted_texts(args.lupdate, args.source)
    found = problems(texts, finished(args.english), finished(args.russian))
    for line in found:
        print(line)
    print('%d badly written texts among the %d texts the programs show' % (len(found), len(texts)))
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main())
