#pragma once

#include <QtGlobal>

class QTextDocument;

// Widths the rich-text items lay their text out by.
class PxTextMetrics
{
public:
    // Twice the document margin plus the widest glyph among the default font and the
    // fonts of every fragment: the narrowest width the text may wrap to.
    static qreal minTextWidth(const QTextDocument *document);
};
