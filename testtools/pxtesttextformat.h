#pragma once

#include <QDomElement>
#include <QString>
#include "pxtesttoolslib_export.h"

// How a test file tells a formatted text from a plain one: the test's "Description" or
// a question's "Text" that carries format="html" holds markup, drawn formatted with
// pictures from the test's own folder. Any other text (no mark, another value, a name,
// an answer, a notification) is plain and shown character for character. The editors
// write what is typed unmarked, so every test they wrote is plain text throughout.
class PXTESTTOOLSLIB_EXPORT PxTestTextFormat
{
public:
    static QString attributeName();
    static QString formattedValue();

    static bool isFormatted(const QDomElement &text);
    // Marks text formatted, or leaves it without a mark: plain.
    static void mark(QDomElement &text, bool formatted);
};
