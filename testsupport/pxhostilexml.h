#pragma once

#include <QByteArray>
#include <QtGlobal>

// XML texts built at test time whose shape makes a parser work far beyond their size.
namespace PxHostileXml {

// count attributes " a0='0' a1='1' ...", as on an element no program of ours wrote.
inline QByteArray attributes(int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += " a" + QByteArray::number(i) + "='" + QByteArray::number(i % 7) + "'";
    return text;
}

// count copies of item, a thousand to a group, so that no element holds more children
// than a page or a table of a lesson.
inline QByteArray grouped(const QByteArray &item, int count)
{
    QByteArray text;
    for (int i = 0; i < count; i += 1000)
        text += "<g>" + item.repeated(qMin(1000, count - i)) + "</g>";
    return text;
}

// levels nested elements each declaring prefixes namespaces, holding elements bare ones:
// each bare element's name is looked up through every declaration in scope.
inline QByteArray namespaceFlood(int levels, int prefixes, int elements)
{
    QByteArray text;
    for (int level = 0; level < levels; ++level) {
        text += "<n";
        for (int i = 0; i < prefixes; ++i)
            text += " xmlns:p" + QByteArray::number(level) + "_" + QByteArray::number(i) + "='u'";
        text += ">";
    }
    return text + grouped("<b/>", elements) + QByteArray("</n>").repeated(levels);
}

} // namespace PxHostileXml
