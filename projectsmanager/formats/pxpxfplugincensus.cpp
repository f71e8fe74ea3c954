/*
 * Counts the pages and items of a lesson or template from two sources, the live scene a save is
 * about to write and the nodes read back from the file, and words the first difference. Both
 * sources fill the same kind of flat list in file order, with entry 0 standing for the content
 * element itself, so entry i of one census answers to entry i of the other. Depth and item count
 * decide; the names only serve the messages.
 */
#include "formats/pxpxfplugincensus.h"

#include <QCoreApplication>
#include <QDomElement>
#include "formats/pxpxfitemreader.h"
#include "model/pxdocument.h"
#include "model/pxgraphicspageitem.h"
#include "model/pxpageelement.h"

namespace {

// A null item counts as not written: the test stops before type() is called on it.
bool isWrittenItem(QGraphicsItem *item)
{
    return item && PxGraphicsPageItem::writesItemKind(item->type()) && dynamic_cast<PxPageElement *>(item);
}

} // namespace

// Entry 0 exists from the start, so m_pages.first() and index 0 are valid before anything is
// added. Page numbers in the messages therefore start at 1.
PxPxfPluginCensus::PxPxfPluginCensus()
    : m_pages(1)
{
}

void PxPxfPluginCensus::addDocument(PxDocument *document)
{
    // Pages of the document start at depth 1 because the content entry has depth 0; logic children
    // that are no pages are passed over.
    for (PxArchElement *child : document->logicChilds()) {
        if (auto *page = dynamic_cast<PxGraphicsPageItem *>(child))
            addPage(page, 1);
    }
}

void PxPxfPluginCensus::addPage(PxGraphicsPageItem *page)
{
    addPage(page, 1);
}

// In the order the page writes itself: the page, its pages, then its items.
void PxPxfPluginCensus::addPage(PxGraphicsPageItem *page, int depth)
{
    Page entry;
    entry.depth = depth;
    entry.name = page->name();
    for (QGraphicsItem *item : page->childItems())
        entry.items += isWrittenItem(item) ? 1 : 0;
    // Appended before the inner pages are visited, so a page always stands ahead of its children,
    // as in the file.
    m_pages.append(entry);
    for (PxArchElement *child : page->logicChilds()) {
        if (auto *inner = dynamic_cast<PxGraphicsPageItem *>(child))
            addPage(inner, depth + 1);
    }
}

void PxPxfPluginCensus::addItem(QGraphicsItem *item)
{
    m_pages.first().items += isWrittenItem(item) ? 1 : 0;
}

// Walked without recursion: each element opened on the way down notes what its children
// are read into, a page's entry or, inside an item, none (-1).
void PxPxfPluginCensus::addPiece(const QDomNode &piece, const PxPxfItemReader &items)
{
    // A stack with one entry per open level. It starts with 0 because piece is a direct child of
    // the content.
    QVector<int> into(1, 0);
    QDomNode node = piece;
    for (;;) {
        const int inside = into.last();
        int children = inside;
        bool descend = false;
        if (node.isElement()) {
            const QDomElement element = node.toElement();
            const QString tag = element.tagName();
            descend = tag != QLatin1String("scenario");
            // For a page B inside a page A, A becomes entry 1 with depth 1 and pushes 1; B then
            // finds 1 on the stack and gets depth 2.
            if (tag == QLatin1String("Page") && inside >= 0) {
                Page entry;
                entry.depth = m_pages.at(inside).depth + 1;
                entry.name = element.attribute(QStringLiteral("name"));
                m_pages.append(entry);
                children = m_pages.size() - 1;
            } else if (items.isItemTag(tag)) {
                if (inside >= 0)
                    ++m_pages[inside].items;
                // With -1 on the stack, neither a page nor an item nested in this item is counted.
                children = -1;
            }
        }
        if (descend && node.hasChildNodes()) {
            into.append(children);
            node = node.firstChild();
            continue;
        }
        // Each step up drops the entry pushed on the way down. Stopping at piece keeps its own
        // siblings out of the walk.
        while (node != piece && node.nextSibling().isNull()) {
            node = node.parentNode();
            into.removeLast();
        }
        if (node == piece)
            return;
        node = node.nextSibling();
    }
}

void PxPxfPluginCensus::setWritten(const QDomElement &content)
{
    m_written = content;
}

QDomElement PxPxfPluginCensus::written() const
{
    return m_written;
}

QString PxPxfPluginCensus::differenceFrom(const PxPxfPluginCensus &meant) const
{
    // Compared first, so the loop can use one index for both lists. The content entry is taken off
    // the numbers told.
    if (m_pages.size() != meant.m_pages.size())
        return QCoreApplication::translate("PxPxfPlugin", "The file holds another number of pages: %1, not %2.")
            .arg(m_pages.size() - 1)
            .arg(meant.m_pages.size() - 1);
    for (int i = 0; i < m_pages.size(); ++i) {
        const Page &read = m_pages.at(i);
        const Page &page = meant.m_pages.at(i);
        // One pass over the text: a name holding "%3" stays as it is.
        const QString number = QString::number(i);
        // The counts can agree while the nesting does not: depths 1, 2 against 1, 1 are told at
        // page 2.
        if (read.depth != page.depth)
            return QCoreApplication::translate("PxPxfPlugin", "Page %1 (%2) reads back in another place.").arg(number, page.name);
        if (read.items == page.items)
            continue;
        if (i == 0)
            return QCoreApplication::translate("PxPxfPlugin", "The file holds another number of items: %1, not %2.")
                .arg(read.items)
                .arg(page.items);
        return QCoreApplication::translate("PxPxfPlugin", "Page %1 (%2) reads back with another number of items: %3, not %4.")
            .arg(number, page.name, QString::number(read.items), QString::number(page.items));
    }
    return QString();
}
