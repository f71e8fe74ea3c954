#pragma once

#include <QString>

class QTextBlock;
class QTextCharFormat;
class QTextDocument;

// Whether two documents show alike as a teacher reads them: the same characters, the
// same formats of the characters (weight, slant, lines, colours, family, size, vertical
// alignment, link), of the paragraphs (alignment, margins, indents, lists, lines kept
// whole) and of the text's background, the same tables and pictures. The documents are
// walked side by side, fragment by fragment: linear in their lengths.
class PxDocumentEquality
{
public:
    // Empty when a and b show alike; else where they first differ and in what, in words
    // for a developer.
    static QString difference(const QTextDocument *a, const QTextDocument *b);
    static bool alike(const QTextDocument *a, const QTextDocument *b) { return difference(a, b).isEmpty(); }
    // The first format of characters in which f and g differ; empty when alike.
    static QString charDifference(const QTextCharFormat &f, const QTextCharFormat &g);

private:
    static QString blockDifference(const QTextBlock &a, const QTextBlock &b);
    static QString placeDifference(const QTextBlock &a, const QTextBlock &b);
    static QString fragmentsDifference(const QTextBlock &a, const QTextBlock &b);
};
