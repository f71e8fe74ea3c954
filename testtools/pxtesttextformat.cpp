/*
 * Reads and writes the attribute that marks a text element as formatted.
 */
#include "pxtesttextformat.h"

QString PxTestTextFormat::attributeName()
{
    return QStringLiteral("format");
}

QString PxTestTextFormat::formattedValue()
{
    return QStringLiteral("html");
}

bool PxTestTextFormat::isFormatted(const QDomElement &text)
{
    // The match is exact: "HTML" or a missing attribute means plain.
    return text.attribute(attributeName()) == formattedValue();
}

void PxTestTextFormat::mark(QDomElement &text, bool formatted)
{
    if (formatted)
        text.setAttribute(attributeName(), formattedValue());
    else
        text.removeAttribute(attributeName());
}
