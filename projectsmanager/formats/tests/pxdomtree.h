#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>
#include <QStringList>

// Rich text as its characters with the formats that mark them: the HTML that the text
// classes write spells the same formatting differently from one reading to the next.
inline QString pxRichTextFingerprint(const QString &html)
{
    QTextDocument doc;
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    doc.setDefaultFont(font);
    doc.setHtml(html);
    QString out;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            out += QStringLiteral("[%1%2%3%4]").arg(format.fontWeight() > QFont::Normal ? "b" : "")
                       .arg(format.fontItalic() ? "i" : "").arg(format.fontUnderline() ? "u" : "")
                       .arg(format.font().pixelSize()) + it.fragment().text();
        }
        out += QLatin1Char('\n');
    }
    return out;
}

// Base64 texts (the HTML of text items) shown decoded; HTML by its rich-text fingerprint.
inline QString pxReadableText(const QString &text)
{
    static const QRegularExpression base64(QStringLiteral("^[A-Za-z0-9+/]+={0,2}$"));
    QString decoded = text;
    if (text.size() >= 8 && text.size() % 4 == 0 && base64.match(text).hasMatch())
        decoded = QString::fromUtf8(QByteArray::fromBase64(text.toLatin1()));
    return decoded.contains(QLatin1String("<html")) ? pxRichTextFingerprint(decoded) : decoded;
}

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
            lines.append(QString(depth + 1, QLatin1Char(' ')) + "#text " + pxReadableText(node.toText().data()));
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
