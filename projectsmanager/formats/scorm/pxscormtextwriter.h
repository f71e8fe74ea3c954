#pragma once

#include <QString>

class QTextDocument;

// A formatted text of a lesson as a package page shows it: Qt's own writing of the
// document, with what a browser would show otherwise written as the browser's CSS, block
// by block and run by run, from Qt's model of the text (line heights, letter and word
// spacing, decorations, capitalisation, indents, the text's own font).
class PxScormTextWriter
{
public:
    // The well-formed inner markup of the document's body (see PxScormMarkup::bodyInnerXml).
    static QString bodyInnerXml(const QTextDocument *document);
    // The declarations the element holding the text needs: the document's own font,
    // which Qt writes on the body a page does not take, and spaces kept as Qt keeps them,
    // every one shown and a line broken at any.
    static QString holderStyle(const QTextDocument *document);
};
