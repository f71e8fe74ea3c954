#pragma once

#include <QChar>
#include <QString>
#include "pxutilslib_export.h"

class QLineEdit;
class QObject;
class QTextDocument;

// The characters an XML 1.0 file can't hold (U+0000 to U+0008, U+000B, U+000C, U+000E
// to U+001F, U+FFFE, U+FFFF and surrogates without their pair), kept out of every text
// of the programs: U+000B and U+000C (a word processor's soft line break and page
// break) become a line break, the others go. Texts are cleaned the moment such
// characters enter them, typed, pasted, dropped or composed; the file writers clean
// what they write as well.
class PXUTILSLIB_EXPORT PxXmlChars
{
public:
    enum Fate { Kept, LineBreak, Dropped };

    // What becomes of a UTF-16 unit that is not a surrogate; a surrogate is kept with
    // its pair and dropped without it.
    static Fate fateOf(ushort unit)
    {
        if (unit < 0x20)
            return unit == 0x09 || unit == 0x0A || unit == 0x0D ? Kept
                   : unit == 0x0B || unit == 0x0C              ? LineBreak
                                                               : Dropped;
        return unit == 0xFFFE || unit == 0xFFFF ? Dropped : Kept;
    }
    // The fate of the unit at i of text's n units, its neighbours telling a surrogate's pair.
    static Fate fateAt(const QChar *text, int i, int n);

    static bool isClean(const QString &text);
    // The text an XML file can hold: each U+000B and U+000C becomes lineBreak, the other
    // characters it can't hold go. The text itself when it is clean.
    static QString cleaned(const QString &text, QChar lineBreak = QLatin1Char('\n'));

    // Cleans what a text box holds, its cursor staying between the same characters; the
    // change joins the edit that brought the characters in the undo history.
    static void cleanLineEdit(QLineEdit *edit);
    // Cleans the characters of document from from to to, a soft line break (U+2028) for
    // U+000B and U+000C, as part of the edit that brought them.
    static void cleanDocument(QTextDocument *document, int from, int to);
    // Keeps the text of a QLineEdit, or the document of a QTextEdit, QPlainTextEdit or
    // QGraphicsTextItem's document given, clean from now on. Watching twice is watching once.
    static void watch(QObject *editor);
    // Watches every text box and text edit of the application, and every editable text
    // of a graphics view, as it gets focus, a key, a composed text, a menu or a drop.
    static void installForApplication();
};
