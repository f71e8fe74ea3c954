#!/usr/bin/env python3
"""The wording checker: each rule on texts that break it and on the legitimate
texts that look alike, then a small source tree whose badly written texts are
named with their file and context until the translations mend them."""

import importlib.util
import os
import subprocess
import sys
import tempfile
import unittest

CHECKER, LUPDATE = sys.argv[1], sys.argv[2]
checker_spec = importlib.util.spec_from_file_location('check_texts', CHECKER)
check_texts = importlib.util.module_from_spec(checker_spec)
checker_spec.loader.exec_module(check_texts)

# Each badly written text, the language it is shown in (None: any) and the
# fault it must be named with.
BAD = [
    ('Total test  score:', None, 'doubled space'),
    ('Path is not chosen.Test will not be saved!', None, 'letter right after "."'),
    ('Yes,no', None, 'letter right after ","'),
    ('Путь не выбран.Тест', None, 'letter right after "."'),
    ('Project"Project_1"will be closed.', None, 'quotation mark glued to a word'),
    ('Проект"Урок" будет закрыт.', None, 'quotation mark glued to a word'),
    ('Файл «a»не найден', None, 'quotation mark glued to a word'),
    ('isVisited', None, 'programmer\'s name "isVisited"'),
    ('AllChilds', None, 'programmer\'s name "AllChilds"'),
    ('page_count', None, 'programmer\'s name "page_count"'),
    ('<html><body><p>Open the file.It is <b>yours</b></p></body></html>', None, 'letter right after "."'),
    # Blanks around a line break, and the pieces of a glued sentence.
    ('The application needs a restart \nto apply the new language.', None, 'blank next to a line break'),
    ('Выбранный файл — слайд.\n Его можно добавить в новый проект.', None, 'blank next to a line break'),
    (' This format is not supported', None, 'blank at its start: a piece of a sentence glued together'),
    ('You scored ', 'en', 'blank at its end: a piece of a sentence glued together'),
    ('Баллы: ', 'ru', 'blank at its end: a piece of a sentence glued together'),
    ('Deleting Page.', 'en', 'a title ending with a full stop'),
    ('Server Settings.', 'en', 'a title ending with a full stop'),
    # A Cyrillic letter in English, a Latin one inside a Russian word.
    ('х', 'en', 'Cyrillic letter "х" in an English text'),
    ('Page 21 х 29.7', 'en', 'Cyrillic letter "х" in an English text'),
    ('Новый cлайд', 'ru', 'Latin letter inside the Russian word "cлайд"'),
    ('Прoект', 'ru', 'Latin letter inside the Russian word "Прoект"'),
    # Russian quotes with «», not with the straight or the English marks.
    ('Проект "Урок" будет закрыт.', 'ru', 'quotation mark " in a Russian text: Russian texts quote with «»'),
    ('Файл “a.pxf” не найден', 'ru', 'quotation mark “ in a Russian text: Russian texts quote with «»'),
    # English grammar faults and misspellings.
    ("Project can't be load. Error code: %1", 'en', 'bare verb after "be": "be load"'),
    ("Project can't be reload.", 'en', 'bare verb after "be": "be reload"'),
    ('If you press No, picture was load again.', 'en', 'bare verb after "be": "was load"'),
    ('Selected path is not exists.', 'en', 'verb after "is": "is not exists"'),
    ('Load tests from server not support now!', 'en', '"not support" without a subject\'s verb: "not support"'),
    ('Can nor save file to server.', 'en', '"can nor" for "cannot": "Can nor"'),
    ('Current project will closed. Save?', 'en', '"will" without "be": "will closed"'),
    ('One of several data fields are empty!', 'en', '"one of ... are": "One of several data fields are"'),
    ('New updates is available.', 'en', 'plural subject with "is": "updates is"'),
    ('Please visit our site for download them.', 'en', '"for" before a verb for "to": "for download them"'),
    ('This file not found!', 'en', '"not found" without "was" or "is": "This file not found"'),
    ('Not selected server!', 'en', '"not selected" before its noun: "Not selected s"'),
    ('Denied access to records', 'en', '"denied access" for "access denied": "Denied access"'),
    ('If press NO, the old size is kept.', 'en', '"if press" without its subject: "If press"'),
    ('Incorrect server work', 'en', '"server work" for the server\'s answer: "server work"'),
    ('The picture keeps its origin size.', 'en', '"origin" for "original": "origin size"'),
    ('Multiply', 'en', '"Multiply" for "Multiple": "Multiply"'),
    ('New Dirrectory', 'en', 'misspelt word: "Dirrectory"'),
    ('Multy selection', 'en', 'misspelt word: "Multy"'),
    ('Geting project from server...', 'en', 'misspelt word: "Geting"'),
]

# Legitimate texts that look like a fault, with the language they are shown in.
GOOD = [
    ('Plurex Document (*.pxf);;Text Document (*.txt)', 'en'),
    ('The file\'s document.xml holds no lesson.', 'en'),
    ('Files with the extension .pxf are lessons.', 'en'),
    ('Visit http://www.example.com/a.b or www.example.org.', 'en'),
    ('Pictures, e.g. photos, are scaled.', 'en'),
    ('SCORM 1.2 (*.zip)', 'en'),
    ('Line: %1 Column: %2', 'en'),
    ('Project "%1" will be closed. Save it?', 'en'),
    ('Проект «%1» будет закрыт.', 'ru'),
    ('Application PlurexPro will be closed! Are you sure?', 'en'),
    ('PlurexProQuizsmith', 'en'),
    ('<html><head/><body><p align="center"><a href="http://x.org">Site</a>&nbsp;here</p></body></html>', 'en'),
    ('Loading...', 'en'),
    ('<html><body><p>Blanks  in markup collapse when shown</p></body></html>', 'en'),
    ('<html>\n <body>\n  <p>Indented markup</p>\n </body>\n</html>\n', 'en'),
    ('Project_1', 'en'),
    ('The application needs a restart\nto apply the new language.', 'en'),
    ('Enter MathML code:', 'en'),
    # The language chooser names Russian in Russian in every language.
    ('Русский', 'en'),
    # Latin names and the Latin "x" between numbers in a Russian text.
    ('Рисунок размером %1 x %2 пикселей в формате PNG', 'ru'),
    ('Документ MS Office (*.docx)', 'ru'),
    ('Тест пройден! Набрано баллов: %1 из %2.', 'ru'),
    # Right English that comes close to the faults.
    ("Project can't be loaded. Error code: %1", 'en'),
    ('The file was read, but it can be opened only once.', 'en'),
    ('The chosen folder does not exist.', 'en'),
    ('The project will be closed.', 'en'),
    ('This format is not supported.', 'en'),
    ('The server does not support it.', 'en'),
    ('One of the fields is empty.', 'en'),
    ('Some of the files are empty.', 'en'),
    ('Host %1 not found.', 'en'),
    ('The file was not found!', 'en'),
    ('Access to the page %1 is denied.', 'en'),
    ('Multiple', 'en'),
    ('Deleting a page', 'en'),
    ('Saved.', 'en'),
    ('The file is saved.', 'en'),
    ('Рисунок повреждён.', 'ru'),
    ('File saved.', 'en'),
    ('Multiply the numbers', 'en'),
    ('Free for download from our site.', 'en'),
    ('New folder', 'en'),
]


class Rules(unittest.TestCase):
    def test_bad_texts_are_named_with_their_fault(self):
        for text, language, why in BAD:
            with self.subTest(text=text):
                self.assertIn(why, check_texts.faults(text, language))

    def test_legitimate_texts_pass(self):
        for text, language in GOOD:
            with self.subTest(text=text):
                self.assertEqual(check_texts.faults(text, language), [])

    def test_english_rules_leave_russian_alone(self):
        self.assertEqual(check_texts.faults('Проект', 'ru'), [])
        self.assertEqual(check_texts.faults('Mixed сase word', 'en'), ['Cyrillic letter "с" in an English text'])


SOURCE = r'''
#include <QWidget>
class PxDemoDlg : public QWidget
{
    Q_OBJECT
public:
    void show()
    {
        setWindowTitle(tr("Total test  score:"));
        setToolTip(tr("Pictures (*.png);;Vectors (*.svg)"));
        setStatusTip(tr("isVisited"));
    }
};
'''

# Texts glued from pieces with "+", and Russian strings outside a translation.
PIECES = r'''
#include <QWidget>
class PxDemoDlg : public QWidget
{
    Q_OBJECT
public:
    QString glued(int n) { return tr("You scored ") + QString::number(n); }
    QString gluedBefore(const QString &name) { return name + tr("was saved"); }
    QString twoSentences() { return tr("Lost connection.") +
                                    tr("Not loaded."); }
    QString placed(int n) { return tr("You scored %1").arg(n); }
    QString lines(const QString &why) { return tr("Not saved.") + QLatin1Char('\n') + why; }
    QString afterLine(const QString &why) { return why + QStringLiteral("\n") + tr("Try again."); }
    void log() { qCWarning(demo) << "ошибка разбора"
                                 << "списка"; }
    QString language() { return QStringLiteral("Русский"); }
    QString shownInRussian() { return QStringLiteral("Ошибка"); }
    // QStringLiteral("комментарий") in a comment is no text
};
'''

SPELLINGS = r'''
#include <QWidget>
class PxDemoDlg : public QWidget
{
    Q_OBJECT
public:
    void show()
    {
        setWindowTitle(tr("New Dirrectory"));
        setToolTip(tr("Add answer"));
        setStatusTip(tr("Add Answer"));
        setWhatsThis(tr("New Dirrectory"));
    }
};
'''


# A word spelt two ways, a name with a hyphen and with a blank, and a source
# text glued after a full stop whose English translation is whole.
TWO_WAYS = r'''
#include <QWidget>
class PxDemoDlg : public QWidget
{
    Q_OBJECT
public:
    void show()
    {
        setWindowTitle(tr("Colour theme"));
        setToolTip(tr("Choose color"));
        setStatusTip(tr("Strike out"));
        setWhatsThis(tr("Strike-out"));
        setAccessibleName(tr("Path is not chosen.Test will not be saved!"));
        setAccessibleDescription(tr("Align centre"));
    }
};
'''


def ts(language, messages):
    body = ''.join('<context><name>PxDemoDlg</name><message><source>%s</source><translation>%s</translation>'
                   '</message></context>' % (s, t) for s, t in messages)
    return ('<?xml version="1.0" encoding="utf-8"?><!DOCTYPE TS><TS version="2.1" language="%s">%s</TS>'
            % (language, body))


class SourceTree(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory()
        self.root = self.scratch.name
        os.makedirs(os.path.join(self.root, 'widgets'))
        with open(os.path.join(self.root, 'widgets', 'pxdemodlg.cpp'), 'w') as out:
            out.write(SOURCE)

    def tearDown(self):
        self.scratch.cleanup()

    def run_checker(self, english, russian):
        paths = []
        for name, language, messages in (('en.ts', 'en_US', english), ('ru.ts', 'ru_RU', russian)):
            path = os.path.join(self.root, name)
            with open(path, 'w', encoding='utf-8') as out:
                out.write(ts(language, messages))
            paths.append(path)
        run = subprocess.run([sys.executable, CHECKER, '--lupdate', LUPDATE, '--source', self.root,
                              '--english', paths[0], '--russian', paths[1]],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, universal_newlines=True)
        return run.returncode, run.stdout

    def test_source_texts_named_with_file_and_context(self):
        code, output = self.run_checker([], [('Total test  score:', 'Всего  баллов:')])
        self.assertEqual(code, 1, output)
        self.assertIn('en widgets/pxdemodlg.cpp:9 source [PxDemoDlg]: "Total test  score:" (doubled space)', output)
        self.assertIn('en widgets/pxdemodlg.cpp:11 source [PxDemoDlg]: "isVisited"', output)
        self.assertIn('ru widgets/pxdemodlg.cpp:9 ru.ts [PxDemoDlg]: "Всего  баллов:" (doubled space)', output)
        self.assertNotIn('Vectors', output)

    def test_translations_mend_them(self):
        code, output = self.run_checker([('Total test  score:', 'Total test score:'), ('isVisited', 'Visited')],
                                        [('Total test  score:', 'Всего баллов:'), ('isVisited', 'Просмотрен')])
        self.assertEqual(code, 0, output)
        self.assertIn('0 badly written texts among the 3 texts', output)

    def test_a_bad_translation_is_named(self):
        code, output = self.run_checker([('Total test  score:', 'Total test score:'), ('isVisited', 'Visited')],
                                        [('isVisited', 'Просмотрен.Да')])
        self.assertEqual(code, 1, output)
        self.assertIn('ru widgets/pxdemodlg.cpp:11 ru.ts [PxDemoDlg]: "Просмотрен.Да" (letter right after ".")', output)

    def write_source(self, text):
        with open(os.path.join(self.root, 'widgets', 'pxdemodlg.cpp'), 'w') as out:
            out.write(text)

    def test_glued_pieces_and_russian_strings_named_with_file_and_line(self):
        self.write_source(PIECES)
        code, output = self.run_checker([('You scored ', 'You scored '), ('was saved', 'was saved'),
                                         ('Lost connection.', 'Lost connection.'), ('Not loaded.', 'Not loaded.'),
                                         ('You scored %1', 'You scored %1'), ('Not saved.', 'Not saved.'),
                                         ('Try again.', 'Try again.')], [])
        self.assertEqual(code, 1, output)
        glued = 'a translated text joined with "+" to another piece'
        self.assertIn('source widgets/pxdemodlg.cpp:7: tr("You scored ") (%s' % glued, output)
        self.assertIn('source widgets/pxdemodlg.cpp:8: tr("was saved") (%s' % glued, output)
        self.assertIn('source widgets/pxdemodlg.cpp:9: tr("Lost connection.") (%s' % glued, output)
        self.assertIn('source widgets/pxdemodlg.cpp:10: tr("Not loaded.") (%s' % glued, output)
        self.assertIn('en widgets/pxdemodlg.cpp:7 en.ts [PxDemoDlg]: "You scored " (blank at its end', output)
        self.assertIn('source widgets/pxdemodlg.cpp:17: "Ошибка" (a Russian text shown untranslated', output)
        for right in ('tr("You scored %1")', 'Not saved.', 'Try again.', 'ошибка разбора', 'списка', 'Русский',
                      'комментарий'):
            self.assertNotIn(right, output)
        self.assertIn('6 badly written texts among the 7 texts', output)

    def test_source_behind_a_translation_and_names_given_two_ways(self):
        self.write_source(SPELLINGS)
        code, output = self.run_checker([('New Dirrectory', 'New folder')],
                                        [('New Dirrectory', 'Новая папка'), ('Add answer', 'Добавить ответ'),
                                         ('Add Answer', 'Добавить ответ')])
        self.assertEqual(code, 1, output)
        self.assertIn('en widgets/pxdemodlg.cpp:9,widgets/pxdemodlg.cpp:12 source [PxDemoDlg]: "New Dirrectory" '
                      '(misspelt word: "Dirrectory")', output)
        self.assertNotIn('"New folder"', output)
        self.assertIn('en widgets/pxdemodlg.cpp:10 source [PxDemoDlg]: "Add answer" (named two ways: also '
                      '"Add Answer" at widgets/pxdemodlg.cpp:11)', output)
        self.assertIn('en widgets/pxdemodlg.cpp:11 source [PxDemoDlg]: "Add Answer" (named two ways: also '
                      '"Add answer" at widgets/pxdemodlg.cpp:10)', output)
        self.assertNotIn('ru ', output)

        code, output = self.run_checker([('New Dirrectory', 'New folder'), ('Add Answer', 'Add answer')], [])
        self.assertEqual(code, 1, output)
        self.assertNotIn('named two ways', output)
        self.assertIn('1 badly written texts', output)

    def test_spellings_glued_sources_and_obsolete_entries(self):
        self.write_source(TWO_WAYS)
        saved = ('Path is not chosen.Test will not be saved!', 'No file was chosen. The test was not saved.')
        code, output = self.run_checker([saved, ('Old text', 'Old text')], [('Gone', 'Ушло')])
        self.assertEqual(code, 1, output)
        self.assertIn('en widgets/pxdemodlg.cpp:9 source [PxDemoDlg]: "Colour theme" (spelt two ways: "Colour" here, '
                      '"color" in "Choose color" at widgets/pxdemodlg.cpp:10)', output)
        self.assertIn('en widgets/pxdemodlg.cpp:10 source [PxDemoDlg]: "Choose color" (spelt two ways: "color" here, '
                      '"Colour" in "Colour theme" at widgets/pxdemodlg.cpp:9)', output)
        self.assertIn('en widgets/pxdemodlg.cpp:11 source [PxDemoDlg]: "Strike out" (named two ways: also '
                      '"Strike-out" at widgets/pxdemodlg.cpp:12)', output)
        self.assertIn('en widgets/pxdemodlg.cpp:13 source [PxDemoDlg]: "Path is not chosen.Test will not be saved!" '
                      '(letter right after ".")', output)
        self.assertIn('en.ts [PxDemoDlg]: "Old text" (obsolete', output)
        self.assertIn('ru.ts [PxDemoDlg]: "Gone" (obsolete', output)
        self.assertNotIn('Align centre', output)
        self.assertNotIn('The test was not saved', output)
        self.assertIn('7 badly written texts', output)

        # English translations mend the spelling and the name; the glued source stays named.
        code, output = self.run_checker([saved, ('Choose color', 'Choose colour'), ('Strike-out', 'Strike out')], [])
        self.assertEqual(code, 1, output)
        self.assertIn('"Path is not chosen.Test will not be saved!" (letter right after ".")', output)
        self.assertIn('1 badly written texts', output)


if __name__ == '__main__':
    unittest.main(argv=sys.argv[:1], verbosity=2)
