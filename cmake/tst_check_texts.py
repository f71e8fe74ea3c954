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

BAD = {
    'Total test  score:': 'doubled space',
    'Path is not chosen.Test will not be saved!': 'letter right after "."',
    'Yes,no': 'letter right after ","',
    'Путь не выбран.Тест': 'letter right after "."',
    'Project"Project_1"will be closed.': 'quotation mark glued to a word',
    'Проект"Урок" будет закрыт.': 'quotation mark glued to a word',
    'Файл «a»не найден': 'quotation mark glued to a word',
    'isVisited': 'programmer\'s name "isVisited"',
    'AllChilds': 'programmer\'s name "AllChilds"',
    'page_count': 'programmer\'s name "page_count"',
    '<html><body><p>Open the file.It is <b>yours</b></p></body></html>': 'letter right after "."',
}

GOOD = [
    'Plurex Document (*.pxf);;Text Document (*.txt)',
    'The file\'s document.xml holds no lesson.',
    'Files with the extension .pxf are lessons.',
    'Visit http://www.example.com/a.b or www.example.org.',
    'Pictures, e.g. photos, are scaled.',
    'SCORM 1.2 (*.zip)',
    'Line: %1 Column: %2',
    'Project "%1" will be closed. Save it?',
    'Проект «%1» будет закрыт.',
    'Application PlurexPro will be closed! Are you sure?',
    'PlurexProQuizsmith',
    '<html><head/><body><p align="center"><a href="http://x.org">Site</a>&nbsp;here</p></body></html>',
    'Loading...',
    '<html><body><p>Blanks  in markup collapse when shown</p></body></html>',
    'Project_1',
    'The application needs a restart \nto apply the new language.',
    'Enter MathML code:',
]


class Rules(unittest.TestCase):
    def test_bad_texts_are_named_with_their_fault(self):
        for text, why in BAD.items():
            with self.subTest(text=text):
                self.assertIn(why, check_texts.faults(text))

    def test_legitimate_texts_pass(self):
        for text in GOOD:
            with self.subTest(text=text):
                self.assertEqual(check_texts.faults(text), [])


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
        self.assertIn('en widgets/pxdemodlg.cpp:9 [PxDemoDlg]: "Total test  score:" (doubled space)', output)
        self.assertIn('en widgets/pxdemodlg.cpp:11 [PxDemoDlg]: "isVisited"', output)
        self.assertIn('ru ru.ts [PxDemoDlg]: "Всего  баллов:" (doubled space)', output)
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
        self.assertIn('ru ru.ts [PxDemoDlg]: "Просмотрен.Да" (letter right after ".")', output)


if __name__ == '__main__':
    unittest.main(argv=sys.argv[:1], verbosity=2)
