#include "model/pxxmlnumber.h"

QString PxXmlNumber::toText(qreal value)
{
    return QString::number(value, 'g', 6).replace(QLatin1Char(','), QLatin1Char('.'));
}

qreal PxXmlNumber::read(const QDomElement &element, const QString &name, const QString &defaultText)
{
    return qreal(element.attribute(name, defaultText).toFloat());
}
