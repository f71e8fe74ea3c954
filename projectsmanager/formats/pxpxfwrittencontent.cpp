/*
 * Compares the element tree a save wrote with the pieces read back from the file, and keeps a
 * message about the first difference. addPiece pairs each piece with the next written child held
 * in m_next, and sameTree walks the two subtrees in step. finish must come after the last piece,
 * since only then does a written child still waiting in m_next mean that something was lost. Once
 * m_difference is set, later calls return at once, so the first message stands.
 */
#include "formats/pxpxfwrittencontent.h"

#include <QCoreApplication>
#include <QDomNamedNodeMap>
#include "pxxmlchars.h"

namespace {

bool isPage(const QDomNode &node)
{
    return node.isElement() && node.nodeName() == QLatin1String("Page");
}

// An empty text counts as blank too, so a text that cleaning leaves with nothing reads as none.
bool isBlank(const QString &text)
{
    for (const QChar c : text) {
        if (!c.isSpace())
            return false;
    }
    return true;
}

// A text or CDATA node that reads back as none: blanks alone once cleaned.
bool readsAsNone(const QDomNode &node)
{
    return (node.isText() || node.isCDATASection()) && isBlank(PxXmlChars::cleaned(node.nodeValue()));
}

// node, or the first sibling after it, that reads back as a node.
QDomNode significantFrom(QDomNode node)
{
    while (!node.isNull() && readsAsNone(node))
        node = node.nextSibling();
    return node;
}

} // namespace

PxPxfWrittenContent::PxPxfWrittenContent(const QDomElement &content)
    : m_content(content)
    , m_next(content.isNull() ? QDomNode() : significantFrom(content.firstChild()))
{
}

void PxPxfWrittenContent::addPiece(const QDomNode &read)
{
    // A blank piece returns before m_next is touched, so it does not use up a written child.
    if (m_content.isNull() || !m_difference.isEmpty() || readsAsNone(read))
        return;
    if (m_next.isNull()) {
        noteOutsidePages(); // more read back than was written
        return;
    }
    const QDomNode written = m_next;
    // Moved on before the comparison, whose result is not needed here: a difference is already
    // noted in m_difference.
    m_next = significantFrom(m_next.nextSibling());
    sameTree(written, read);
}

void PxPxfWrittenContent::finish(const QDomElement &read)
{
    if (m_content.isNull() || !m_difference.isEmpty())
        return;
    if (!m_next.isNull() || !sameAttributes(m_content, read))
        noteOutsidePages();
}

QString PxPxfWrittenContent::difference() const
{
    return m_difference;
}

bool PxPxfWrittenContent::sameAttributes(const QDomElement &written, const QDomElement &read)
{
    const QDomNamedNodeMap meant = written.attributes();
    const QDomNamedNodeMap back = read.attributes();
    if (meant.count() != back.count())
        return false;
    // Names are unique within an element, so equal counts and every written name found again mean
    // the same set, whatever the order.
    for (int i = 0; i < meant.count(); ++i) {
        const QDomNode attribute = meant.item(i);
        const QDomNode other = back.namedItem(attribute.nodeName());
        // Only the written value is cleaned; the other one has already been through the file.
        if (other.isNull() || other.nodeValue() != PxXmlChars::cleaned(attribute.nodeValue()))
            return false;
    }
    return true;
}

bool PxPxfWrittenContent::sameNode(const QDomNode &written, const QDomNode &read)
{
    // A text does not match a CDATA section of the same content, since their node types differ.
    if (written.nodeType() != read.nodeType())
        return false;
    if (written.isElement())
        return written.nodeName() == read.nodeName() && sameAttributes(written.toElement(), read.toElement());
    if (written.isText() || written.isCDATASection() || written.isComment())
        return PxXmlChars::cleaned(written.nodeValue()) == read.nodeValue();
    return written.nodeName() == read.nodeName() && written.nodeValue() == read.nodeValue();
}

// Without recursion: the pages open on the way down name where a difference lies.
bool PxPxfWrittenContent::sameTree(const QDomNode &writtenRoot, const QDomNode &readRoot)
{
    QVector<OpenPage> open;
    QDomNode written = writtenRoot;
    QDomNode read = readRoot;
    for (;;) {
        if (isPage(written))
            open.append({written, ++m_pages});
        if (!sameNode(written, read)) {
            noteAt(open);
            return false;
        }
        QDomNode writtenNext = significantFrom(written.firstChild());
        QDomNode readNext = significantFrom(read.firstChild());
        // Up to the next sibling of this node or of the nearest node above that has one.
        while (writtenNext.isNull() && readNext.isNull()) {
            // Closed as soon as its subtree is done, so a difference in a later sibling is not
            // blamed on this page.
            if (!open.isEmpty() && open.last().node == written)
                open.removeLast();
            // Tested before the siblings are looked at: those of the root are pieces of their own
            // and come through addPiece.
            if (written == writtenRoot)
                return true;
            writtenNext = significantFrom(written.nextSibling());
            readNext = significantFrom(read.nextSibling());
            if (writtenNext.isNull() && readNext.isNull()) {
                // Both sides climb together. The loop then closes the parent if it is a page and
                // tries the parent's siblings.
                written = written.parentNode();
                read = read.parentNode();
            }
        }
        if (writtenNext.isNull() || readNext.isNull()) {
            noteAt(open); // a node more, or one less, than was written
            return false;
        }
        written = writtenNext;
        read = readNext;
    }
}

void PxPxfWrittenContent::noteAt(const QVector<OpenPage> &open)
{
    if (open.isEmpty()) {
        noteOutsidePages();
        return;
    }
    // The innermost open page is named, with the name it was meant to have, not the one read back.
    const OpenPage &page = open.last();
    const QString name = PxXmlChars::cleaned(page.node.toElement().attribute(QStringLiteral("name")));
    // One pass over the text: a name holding "%2" stays as it is.
    m_difference = QCoreApplication::translate("PxPxfWrittenContent", "Page %1 (%2) reads back changed.")
                       .arg(QString::number(page.number), name);
}

void PxPxfWrittenContent::noteOutsidePages()
{
    m_difference = QCoreApplication::translate(
        "PxPxfWrittenContent", "The name of the lesson or template, or an item outside its pages, reads back changed.");
}
