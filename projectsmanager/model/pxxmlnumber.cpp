/*
 * Writes numbers as short text and reads them back, with a quick path for whole numbers and a
 * float conversion for the rest.
 */
#include "model/pxxmlnumber.h"

QString PxXmlNumber::toText(qreal value)
{
    // Six digits: 1234567 becomes "1.23457e+06".
    return QString::number(value, 'g', 6).replace(QLatin1Char(','), QLatin1Char('.'));
}

namespace {

// Most stored numbers are short whole numbers, which need no general conversion.
bool readWhole(const QString &text, qreal *value)
{
    const int size = text.size();
    const int start = size > 0 && text.at(0) == QLatin1Char('-') ? 1 : 0;
    // Seven digits stay below 2^24, so the result equals what the float path would give.
    if (size == start || size - start > 7)
        return false;
    int whole = 0;
    for (int i = start; i < size; ++i) {
        // Characters below '0' wrap around: '.' gives 65534, so one comparison rejects both sides.
        const ushort digit = text.at(i).unicode() - '0';
        if (digit > 9)
            return false;
        whole = whole * 10 + digit;
    }
    if (start && whole == 0)
        return false; // "-0" stays a negative zero
    *value = start ? -whole : whole;
    return true;
}

} // namespace

qreal PxXmlNumber::read(const QDomElement &element, const QString &name, const QString &defaultText)
{
    const QString text = element.attribute(name, defaultText);
    qreal value = 0;
    if (readWhole(text, &value))
        return value;
    return qreal(text.toFloat());
}
