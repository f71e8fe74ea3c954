#pragma once

#include <QString>

// Text pieces of package pages. Every page file must parse as XML, so rich text is
// rebuilt as well-formed markup and every value put into an attribute is escaped.
class PxScormMarkup
{
public:
    // The inner markup of the body of an HTML text (as QTextDocument::toHtml writes it),
    // well-formed: empty elements closed, unmatched tags balanced, entities made numeric.
    // With spacesAsNbsp every space of the text content becomes a no-break space.
    static QString bodyInnerXml(const QString &html, bool spacesAsNbsp);
    // Text for an XML attribute value or text node: & < > " escaped, line breaks as references.
    static QString escape(const QString &text);
    // A JSON string literal, quotes included.
    static QString jsonString(const QString &text);
    // Closes the empty HTML elements of a page text with "/>".
    static QString closeEmptyElements(const QString &text);
};
