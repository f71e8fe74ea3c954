#!/usr/bin/env python3
"""The translation checker on small source trees: it names every text a user
would see untranslated and passes only when none is left."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECKER, LUPDATE = sys.argv[1], sys.argv[2]

SOURCE = r'''
#include <QCoreApplication>
#include <QWidget>
class PxDemoDlg : public QWidget
{
    Q_OBJECT
public:
    void show()
    {
        setWindowTitle(tr("Choose server"));
        setToolTip(tr("File \"%1\" can't be read.").arg(QString()));
        setObjectName(QStringLiteral("not a text a user reads"));
    }
};
'''

TEST_SOURCE = '''
#include <QObject>
class PxDemoTest : public QObject { Q_OBJECT void run() { tr("Only the tests show this"); } };
'''

TOOLBAR = '<Toolbar><MainPanel tooltip="File"><SubPanel tooltip="Open" id="1"/></MainPanel></Toolbar>'
PANEL_LIST = 'const char *t[] = { QT_TRANSLATE_NOOP("Panels", "File"), QT_TRANSLATE_NOOP("Panels", "Open") };\n'


def ts(messages):
    body = ''.join('<context><name>%s</name><message><source>%s</source>'
                   '<translation%s>%s</translation></message></context>'
                   % (c, s.replace('"', '&quot;'), ' type="unfinished"' if unfinished else '', t.replace('"', '&quot;'))
                   for c, s, t, unfinished in messages)
    return '<?xml version="1.0" encoding="utf-8"?><!DOCTYPE TS><TS version="2.1" language="ru_RU">%s</TS>' % body


FULL = [('PxDemoDlg', 'Choose server', 'Выбор сервера', False),
        ('PxDemoDlg', 'File "%1" can\'t be read.', 'Не удаётся прочитать файл «%1».', False),
        ('Panels', 'File', 'Файл', False), ('Panels', 'Open', 'Открыть', False)]


class CheckTranslations(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory()
        self.root = self.scratch.name
        self.write('widgets/pxdemodlg.cpp', SOURCE)
        self.write('widgets/tests/tst_pxdemo.cpp', TEST_SOURCE)
        self.write('interface/pxpaneltexts.cpp', PANEL_LIST)
        self.write('resources/toolbars/tb_01_file.xml', TOOLBAR)

    def tearDown(self):
        self.scratch.cleanup()

    def write(self, name, text):
        path = os.path.join(self.root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'w', encoding='utf-8') as out:
            out.write(text)
        return path

    def check(self, messages):
        path = self.write('resources/langs/PlurexPro_ru.ts', ts(messages))
        with open(path, 'rb') as before:
            original = before.read()
        run = subprocess.run([sys.executable, CHECKER, '--lupdate', LUPDATE, '--source', self.root, path],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, universal_newlines=True)
        with open(path, 'rb') as after:
            self.assertEqual(after.read(), original, 'the checker changed the translation file')
        return run.returncode, run.stdout

    def test_all_translated_passes(self):
        code, output = self.check(FULL)
        self.assertEqual(code, 0, output)
        self.assertNotIn('Only the tests show this', output)

    def test_missing_and_unfinished_are_named(self):
        messages = [m for m in FULL if m[1] != 'Choose server']
        messages[0] = messages[0][:3] + (True,)
        code, output = self.check(messages)
        self.assertEqual(code, 1, output)
        self.assertIn('PxDemoDlg: "Choose server"', output)
        self.assertIn('PxDemoDlg: "File "%1" can\'t be read."', output)
        self.assertIn('2 of 4 texts', output)

    def test_lost_place_marker_fails(self):
        messages = list(FULL)
        messages[1] = ('PxDemoDlg', 'File "%1" can\'t be read.', 'Не удаётся прочитать файл.', False)
        code, output = self.check(messages)
        self.assertEqual(code, 1, output)
        self.assertIn('place markers differ: %1', output)

    def test_own_tr_function_fails(self):
        self.write('testtools/pxsender.cpp', 'namespace {\nQString tr(const char *text)\n{\n'
                   '    return QCoreApplication::translate("PxPlayer", text);\n}\n}\n')
        code, output = self.check(FULL)
        self.assertEqual(code, 1, output)
        self.assertIn('pxsender.cpp:2: a function of its own named tr()', output)

    def test_toolbar_text_must_be_translated_and_listed(self):
        self.write('resources/toolbars/tb_02_view.xml', '<Toolbar><MainPanel tooltip="View"/></Toolbar>')
        code, output = self.check(FULL + [('Panels', 'View', 'Вид', False)])
        self.assertEqual(code, 1, output)
        self.assertIn('Panels: "View" (read from a toolbar or panel file but not listed in the sources)', output)

        code, output = self.check(FULL)
        self.assertIn('Panels: "View" (no finished translation)', output)


if __name__ == '__main__':
    unittest.main(argv=sys.argv[:1], verbosity=2)
