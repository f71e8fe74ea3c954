#pragma once

#include <QString>
#include <QVector>
#include "pxformattedtextlib_export.h"

class QTextBlock;
class QTextCharFormat;
class QTextDocument;
class QTextFormat;
class QTextFrame;

// Whether two documents show alike as a teacher reads them and store alike: the same
// characters, and every property Qt keeps in the formats of the characters, of the
// paragraphs, of the lists, frames, tables and cells they lie in and of the pictures,
// but the few of ignored() (which change neither what is drawn nor what is stored). A
// property one format lacks counts as the value Qt takes for it when absent. The
// paragraphs' own character format is compared where it is drawn: in an empty paragraph
// and in a list item, whose mark it gives. The documents are walked side by side,
// fragment by fragment: linear in their lengths.
class PXFORMATTEDTEXTLIB_EXPORT PxDocumentEquality
{
public:
    // Empty when a and b show alike; else where they first differ and in what, in words
    // for a developer.
    static QString difference(const QTextDocument *a, const QTextDocument *b);
    static bool alike(const QTextDocument *a, const QTextDocument *b) { return difference(a, b).isEmpty(); }
    // The first property of characters in which f and g differ; empty when alike.
    static QString charDifference(const QTextCharFormat &f, const QTextCharFormat &g);
    // The first property in which formats f and g differ, of every property Qt keeps but
    // the ignored ones; empty when alike.
    static QString formatDifference(const QTextFormat &f, const QTextFormat &g);
    // Whether property of format is one left out of the comparison.
    static bool ignored(const QTextFormat &format, int property);

private:
    // The frames the paragraphs compared last lie in, the document's own first.
    struct Frames
    {
        QVector<QTextFrame *> a;
        QVector<QTextFrame *> b;
    };
    static QString blockDifference(const QTextBlock &a, const QTextBlock &b, Frames *frames);
    static QString listDifference(const QTextBlock &a, const QTextBlock &b);
    static QString placeDifference(const QTextBlock &a, const QTextBlock &b, Frames *frames);
    static QString fragmentsDifference(const QTextBlock &a, const QTextBlock &b);
};
