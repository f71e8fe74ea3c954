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
  - no programmer's name shown as a word (camelCase or snake_case),
  - no blank next to a line break,
  - no blank at its start or end: such a text is a piece of a sentence glued
    to a number or another piece, which a translation can't reorder,
  - in English, no Cyrillic letter, no full stop after a title of two or
    three capitalised words, and none of the grammar faults and misspellings
    listed in ENGLISH_FAULTS; in Russian, no Latin letter inside a Russian
    word and no quotation marks but «»,
  - no other spelling, differing only in letter case or in a hyphen for a
    blank, of another text of the same language ("Single Selection" beside
    "Single selection", "Strike-out" beside "Strike out"),
  - in English, no word of SPELLING_PAIRS spelt one way while another text
    spells it the other way ("Colour theme" beside "Choose color").

The source text of an English translation is read for Cyrillic letters,
ENGLISH_FAULTS and a letter right after a sentence mark too: it is what a
window shows where no translation is loaded. Each entry of the translation
files must still be a text the programs show: an obsolete one is named. The
sources themselves are read for a translated text joined with "+" to a
number or another piece, and for a Cyrillic string outside a translation and
a log line: a Russian text that every user would see.

Rich texts are read without their HTML markup. Known legitimate exceptions
are listed, with the reason, in ALLOWED and ALLOWED_CYRILLIC below. Each
offending text is printed with its language, every place it is shown
(file:line), the translation file or "source" it is read from, its
translation context and what is wrong.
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

# Texts that are right with Cyrillic letters in an English window.
ALLOWED_CYRILLIC = {
    # The language chooser names each language in its own language.
    'Русский',
}

# Grammar faults and misspellings of English texts, each with what is wrong.
# They are matched in any letter case.
BARE_VERBS = ('load|reload|save|create|delete|remove|find|show|add|change|copy|send|import|export|select|'
              'write|move|rename|update|upload|download|insert|replace|restore|connect|use|play|print|choose')
ENGLISH_FAULTS = [
    # "Project can't be load", "picture was load": a passive needs the past participle.
    (r'\b(?:be|been|is|are|was|were)(?: not)? (?:%s)\b' % BARE_VERBS, 'bare verb after "be"'),
    # "Selected path is not exists", "Load tests from server not support now".
    (r'\b(?:is|are|was|were)(?: not)? (?:exists?|contains?|supports?|has|have)\b', 'verb after "is"'),
    (r'(?<!\bdoes )(?<!\bdo )(?<!\bdid )(?<!\bcan )(?<!\bwill )(?<!\bwould )(?<!\bmay )\bnot support\b',
     '"not support" without a subject\'s verb'),
    (r'\bcan nor\b', '"can nor" for "cannot"'),
    # "Current project will closed".
    (r'\bwill (?:closed|opened|saved|loaded|deleted|lost|created|removed|changed)\b', '"will" without "be"'),
    # "One of several data fields are empty", "New updates is available".
    (r'\bone of [^.!?]*\bare\b', '"one of ... are"'),
    # "One of the fields is" is right: the subject is "one".
    (r'(?<!\bof )(?<!\bof the )(?<!\bof its )(?<!\bof these )'
     r'\b(?:updates|files|fields|pages|slides|projects|tests|questions|answers|items|elements|records) is\b',
     'plural subject with "is"'),
    # "This file not found!": a sentence without its verb.
    (r'\b(?:this|that|the) \w+ not found\b', '"not found" without "was" or "is"'),
    (r'^not (?:selected|chosen) \w', '"not selected" before its noun'),
    (r'^denied access\b', '"denied access" for "access denied"'),
    (r'\bif press\b', '"if press" without its subject'),
    (r'\bserver work\b', '"server work" for the server\'s answer'),
    (r'\borigin (?:size|name|file|picture)\b', '"origin" for "original"'),
    (r'\bfor (?:%s) (?:it|them)\b' % BARE_VERBS, '"for" before a verb for "to"'),
    # "Multiply" where the text means "Multiple" (choice): there is nothing to multiply.
    (r'^multiply$', '"Multiply" for "Multiple"'),
    (r'\b(?:dirrector\w*|multy\w*|projec|denide|geting|choosen|writen|timout|precreated|recieve\w*|'
     r'adress\w*|occured|seperat\w*|succesf?ul\w*|existan\w*|acces|wich|untill|lenght|heigth|widht|'
     r'sumary|summ|defaul|avaliable|avalable)\b', 'misspelt word'),
]
ENGLISH_FAULTS_RE = [(re.compile(pattern, re.IGNORECASE), why) for pattern, why in ENGLISH_FAULTS]

# Words with two spellings, British first: the texts keep to one of them.
# Each is matched as a whole word in any letter case.
SPELLING_PAIRS = [
    (r'colour\w*', r'color\w*'),
    (r'centre[sd]?', r'cent(?:er|ered|ers)'),
    (r'(?:milli|centi|kilo)?metres?', r'(?:milli|centi|kilo)?meters?'),
    (r'grey\w*', r'gray\w*'),
    (r'behaviour\w*', r'behavior\w*'),
    (r'favourite\w*', r'favorite\w*'),
    (r'cancell(?:ed|ing)', r'cancel(?:ed|ing)'),
    (r'labell(?:ed|ing)', r'label(?:ed|ing)'),
    (r'catalogue[sd]?', r'catalog(?:s|ed)?'),
    (r'analys(?:e|es|ed|ing)', r'analyz(?:e|es|ed|ing)'),
    (r'(?:organi|recogni|optimi|customi|initiali|minimi|maximi)s(?:e|es|ed|ing|ation)',
     r'(?:organi|recogni|optimi|customi|initiali|minimi|maximi)z(?:e|es|ed|ing|ation)'),
]
SPELLING_PAIRS_RE = [tuple(re.compile(r'\b%s\b' % side, re.IGNORECASE) for side in pair) for pair in SPELLING_PAIRS]

SENTENCE_MARK_THEN_LETTER = re.compile(r'[.,!?:;]+(?=[^\W\d_])')
DOUBLE_SPACE = re.compile(r'  +')
CAMEL_CASE = re.compile(r'\b(?:[a-zа-яё]+[A-ZА-ЯЁ]|[A-ZА-ЯЁ][a-zа-яё]+[A-ZА-ЯЁ][a-zа-яё])\w*')
SNAKE_CASE = re.compile(r'\b[^\W\d_]+_\w+')
QUOTE = re.compile(r'["«»“”„]')
# Russian quotes with «»; the straight and the English marks are the wrong kind.
NOT_RUSSIAN_QUOTE = re.compile(r'["“”„]')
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


CYRILLIC = re.compile(r'[\u0400-\u04ff]')
MIXED_WORD = re.compile(r'[^\W\d_]*(?:[а-яё][a-z]|[a-z][а-яё])[^\W\d_]*', re.IGNORECASE)
BLANK_AT_LINE_BREAK = re.compile(r'[ \t]+\n|\n[ \t]+')
# An English title: two or three capitalised words, with a full stop ("Deleting Page.").
TITLE_WITH_FULL_STOP = re.compile(r'^[A-Z][^\s.!?,:;]*(?: [A-Z][^\s.!?,:;]*){1,2}\.$')


def english_faults(text):
    """The faults of an English text that its source text shares: Cyrillic
    letters, grammar faults and misspellings."""
    if text in ALLOWED_CYRILLIC:
        return []
    shown = readable(text)
    found = []
    letter = CYRILLIC.search(shown)
    if letter:
        found.append('Cyrillic letter "%s" in an English text' % letter.group())
    for pattern, why in ENGLISH_FAULTS_RE:
        match = pattern.search(shown)
        if match:
            found.append('%s: "%s"' % (why, match.group()))
    return found


def glued_after_mark(text):
    """A letter right after a sentence mark ("chosen.Test"), as a list of one fault or none."""
    mark = SENTENCE_MARK_THEN_LETTER.search(readable(text))
    return ['letter right after "%s"' % mark.group()] if mark else []


def source_faults(source):
    """The faults of the source text behind an English translation, which a
    window shows where no translation is loaded."""
    return english_faults(source) + glued_after_mark(source)


def faults(text, language=None):
    """Why the shown text is wrong, each rule once; empty when it is right.
    The language, "en" or "ru", adds the rules of that language."""
    shown = readable(text)
    found = []
    if DOUBLE_SPACE.search(shown):
        found.append('doubled space')
    found += glued_after_mark(text)
    if glued_quote(shown):
        found.append('quotation mark glued to a word')
    name = CAMEL_CASE.search(shown) or SNAKE_CASE.search(shown)
    if name:
        found.append('programmer\'s name "%s"' % name.group())
    if BLANK_AT_LINE_BREAK.search(shown):
        found.append('blank next to a line break')
    if not is_rich(text) and text.strip() and (text[0].isspace() or text[-1].isspace()):
        found.append('blank at its %s: a piece of a sentence glued together'
                     % ('start' if text[0].isspace() else 'end'))
    if language == 'en':
        found += english_faults(text)
        if TITLE_WITH_FULL_STOP.match(shown):
            found.append('a title ending with a full stop')
    elif language == 'ru':
        word = MIXED_WORD.search(shown)
        if word:
            found.append('Latin letter inside the Russian word "%s"' % word.group())
        quote = NOT_RUSSIAN_QUOTE.search(shown)
        if quote:
            found.append('quotation mark %s in a Russian text: Russian texts quote with «»' % quote.group())
    return found


# A call that translates a text, up to its opening parenthesis.
TR_CALL = re.compile(r'\b(?:tr|translate|trUtf8)\s*\(')
# A piece that only breaks the line: a sentence joined to it is still whole.
LINE_BREAK_PIECE = r'(?:(?:QLatin1Char|QChar|QStringLiteral|QLatin1String)\s*\(\s*)?(?:\'\\n\'|"\\n")\s*\)?'
LINE_BREAK_AFTER = re.compile(r'\s*\+\s*' + LINE_BREAK_PIECE)
LINE_BREAK_BEFORE = re.compile(r'(?:\'\\n\'|"\\n")\s*\)?\s*\+\s*$')
PLUS_AFTER = re.compile(r'\s*\+(?![+=])')
PLUS_BEFORE = re.compile(r'(?<![+])\+\s*$')
STRING_LITERAL = re.compile(r'"(?:[^"\\\n]|\\.)*"')
LOG_CALL = re.compile(r'\bq(?:C?(?:Debug|Info|Warning|Critical)|Fatal)\b')


def code_files(root):
    """(relative path, text) of each C++ source of the programs."""
    for path in translations_checker.source_files(root):
        if path.endswith(('.cpp', '.h')):
            with open(path, encoding='utf-8', errors='replace') as source:
                yield os.path.relpath(path, root), source.read()


def call_end(code, start):
    """The index just past the parenthesis that closes the call whose arguments begin at start."""
    depth = 1
    index = start
    while index < len(code) and depth:
        char = code[index]
        if char in '"\'':
            literal = re.compile(r'%s(?:[^%s\\\n]|\\.)*%s' % (char, char, char)).match(code, index)
            index = literal.end() if literal else index + 1
            continue
        depth += {'(': 1, ')': -1}.get(char, 0)
        index += 1
    return index


def glued_translations(root):
    """Each translated text of the sources joined with "+" to another piece
    than a line break, as in tr("You scored ") + n + tr(" points!")."""
    found = []
    for where, code in code_files(root):
        for call in TR_CALL.finditer(code):
            end = call_end(code, call.end())
            before = code[max(0, call.start() - 200):call.start()]
            glued_after = PLUS_AFTER.match(code, end) and not LINE_BREAK_AFTER.match(code, end)
            glued_before = PLUS_BEFORE.search(before) and not LINE_BREAK_BEFORE.search(before)
            if glued_after or glued_before:
                found.append('source %s:%d: %s (a translated text joined with "+" to another piece: '
                             'one text with places %%1, %%2 reads right in every language)'
                             % (where, code.count('\n', 0, call.start()) + 1,
                                ' '.join(code[call.start():end].split())))
    return found


def untranslated_russian(root):
    """Each string of the sources with Cyrillic letters that is neither
    translated nor written to the log: every user would read it in Russian."""
    found = []
    for where, code in code_files(root):
        for literal in STRING_LITERAL.finditer(code):
            text = literal.group()[1:-1]
            if not CYRILLIC.search(text) or text in ALLOWED_CYRILLIC:
                continue
            at = literal.start()
            statement = code[max(code.rfind(c, 0, at) for c in ';{}') + 1:at]
            line = code[code.rfind('\n', 0, at) + 1:at]
            if LOG_CALL.search(statement) or '//' in line or TR_CALL.search(code[max(0, at - 20):at]):
                continue
            found.append('source %s:%d: "%s" (a Russian text shown untranslated in every language)'
                         % (where, code.count('\n', 0, at) + 1, text))
    return found


def extracted_texts(lupdate, root):
    """(context, source, comment, plural, where) of every text the programs show,
    where naming each place in the sources (file:line, joined by commas)."""
    with tempfile.TemporaryDirectory() as scratch:
        ts = translations_checker.run_lupdate(lupdate, root, scratch, 'absolute')
        texts = []
        for context in ET.parse(ts).getroot().iter('context'):
            name = context.findtext('name')
            for message in context.iter('message'):
                where = ','.join('%s:%s' % (os.path.relpath(os.path.normpath(os.path.join(
                    scratch, location.get('filename'))), root), location.get('line'))
                    for location in message.iter('location'))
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


def shown_texts(texts, english, russian):
    """(language, where, origin, context, text, faults, shown) of each text as
    the programs show it; shown is False for the source text behind an English
    translation, which only a program without translations shows."""
    shown = []
    for context, source, comment, _, where in texts:
        key = (context, source, comment)
        if key in english:
            shown += [('en', where, english[key][1], context, form, faults(form, 'en'), True)
                      for form in english[key][0]]
            if any(form != source for form in english[key][0]):
                shown.append(('en', where, 'source', context, source, source_faults(source), False))
        else:
            shown.append(('en', where, 'source', context, source, faults(source, 'en'), True))
        if key in russian:
            shown += [('ru', where, russian[key][1], context, form, faults(form, 'ru'), True)
                      for form in russian[key][0]]
    return shown


def named_two_ways(shown):
    """(language, text) -> faults of the shown texts of one language that differ
    only in the letter case of a later word ("Single Selection" beside "Single
    selection") or in a hyphen for a blank ("Strike-out" beside "Strike out");
    a text in capitals throughout is a style of its own."""
    spellings = {}
    for language, where, _, _, text, _, displayed in shown:
        if displayed and text.upper() != text:
            name = (text[:1] + text[1:].lower()).replace('-', ' ')
            spellings.setdefault((language, name), {}).setdefault(text, where)
    found = {}
    for (language, _), variants in spellings.items():
        for text in variants if len(variants) > 1 else ():
            others = ', '.join('"%s" at %s' % (t, w) for t, w in sorted(variants.items()) if t != text)
            found[(language, text)] = ['named two ways: also %s' % others]
    return found


def spelt_two_ways(shown):
    """(language, text) -> faults of the shown English texts that spell a word of
    SPELLING_PAIRS one way while another shown text spells it the other way."""
    uses = {}  # (pair, side) -> {text: (word, where)}
    for language, where, _, _, text, _, displayed in shown:
        if language != 'en' or not displayed:
            continue
        for pair, patterns in enumerate(SPELLING_PAIRS_RE):
            for side, pattern in enumerate(patterns):
                word = pattern.search(readable(text))
                if word:
                    uses.setdefault((pair, side), {}).setdefault(text, (word.group(), where))
    found = {}
    for (pair, side), spelt in uses.items():
        others = uses.get((pair, 1 - side))
        if not others:
            continue
        other_text, (other_word, other_where) = min(others.items())
        for text, (word, _) in spelt.items():
            found.setdefault(('en', text), []).append(
                'spelt two ways: "%s" here, "%s" in "%s" at %s' % (word, other_word, other_text, other_where))
    return found


def obsolete_entries(texts, ts_files):
    """Each entry of the translation files that no text of the programs has."""
    shown = {text[:3] for text in texts}
    found = []
    for path in ts_files:
        for context in ET.parse(path).getroot().iter('context'):
            name = context.findtext('name')
            for message in context.iter('message'):
                source = message.findtext('source')
                if (name, source, message.findtext('comment') or '') not in shown:
                    found.append('%s [%s]: "%s" (obsolete: no text of the programs is this one; remove the entry)'
                                 % (os.path.basename(path), name, source.replace('\n', '\\n')))
    return found


def problems(texts, english, russian):
    shown = shown_texts(texts, english, russian)
    across = named_two_ways(shown)
    for key, why in spelt_two_ways(shown).items():
        across.setdefault(key, []).extend(why)
    lines = []
    for language, where, origin, context, text, found, displayed in shown:
        if displayed and (language, text) in across:
            found = found + across[(language, text)]
        for why in found:
            lines.append('%s %s %s [%s]: "%s" (%s)'
                         % (language, where, origin, context, text.replace('\n', '\\n'), why))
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
    found += obsolete_entries(texts, args.english + args.russian)
    found += glued_translations(args.source) + untranslated_russian(args.source)
    for line in found:
        print(line)
    print('%d badly written texts among the %d texts the programs show' % (len(found), len(texts)))
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main())
