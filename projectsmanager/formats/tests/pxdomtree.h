#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>

// XML compared as trees: attribute order is the DOM writer's choice, so each element
// becomes one line of its tag and sorted attributes, its text, then its children.
inline void pxDomLines(const QDomElement &element, const QStringList &ignored, int depth, QStringList &lines)
{
    QMap<QString, QString> attributes;
    const QDomNamedNodeMap map = element.attributes();
    for (int i = 0; i < map.size(); ++i) {
        const QDomAttr attr = map.item(i).toAttr();
        if (!ignored.contains(attr.name()))
            attributes.insert(attr.name(), attr.value());
    }
    QString line = QString(depth, QLatin1Char(' ')) + element.tagName();
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
        line += QStringLiteral(" %1=\"%2\"").arg(it.key(), it.value());
    lines.append(line);
    for (QDomNode node = element.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isElement())
            pxDomLines(node.toElement(), ignored, depth + 1, lines);
        else if (node.isText())
            lines.append(QString(depth + 1, QLatin1Char(' ')) + "#text " + node.toText().data());
    }
}

inline QStringList pxDomTree(const QDomDocument &dom, const QStringList &ignored = QStringList())
{
    QStringList lines;
    lines.append("doctype " + dom.doctype().name());
    pxDomLines(dom.documentElement(), ignored, 0, lines);
    return lines;
}

inline QStringList pxDomTreeOfFile(const QString &path, const QStringList &ignored = QStringList())
{
    QFile file(path);
    QDomDocument dom;
    if (!file.open(QIODevice::ReadOnly) || !dom.setContent(&file))
        return QStringList() << "unreadable " + path;
    return pxDomTree(dom, ignored);
}
