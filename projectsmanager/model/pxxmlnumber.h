#pragma once

#include <QDomElement>
#include <QString>

// Numbers as page and item elements store them: at most six significant digits, '.'
// as the decimal point whatever the locale; read back in single precision.
class PxXmlNumber
{
public:
    static QString toText(qreal value);
    // The attribute's number, or defaultText's when absent; text that is no number gives 0.
    static qreal read(const QDomElement &element, const QString &name, const QString &defaultText);
};
