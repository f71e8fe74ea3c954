#pragma once

#include <QDomElement>
#include <QDomNode>
#include <QString>
#include <QVector>

class QGraphicsItem;
class PxDocument;
class PxGraphicsPageItem;
class PxPxfItemReader;

// The pages and items of a lesson, a page template or an element template, counted as a
// page writes them (PxGraphicsPageItem::writesItemKind): the content (the lesson, or the
// template's element) and each page under it in the order of the file, with its depth and
// the items it holds. Counted of what a save meant to write and of what its document.xml
// reads back as, it tells whether the file holds them all. One entry a page: linear in the
// file, whatever its nesting.
class PxPxfPluginCensus
{
public:
    PxPxfPluginCensus();

    // Of what a save means to write: a lesson's pages, a page template's page, an element
    // template's item.
    void addDocument(PxDocument *document);
    void addPage(PxGraphicsPageItem *page);
    void addItem(QGraphicsItem *item);

    // Of what was written: a child of the content element, walked as the document tree
    // reader builds it (PxPxfPlugin::readNode): pages under the content or a page, items
    // under the content or a page, scenarios and what they hold left out, any other
    // element transparent.
    void addPiece(const QDomNode &node, const PxPxfItemReader &items);

    // What differs from meant, for the user; empty when nothing.
    QString differenceFrom(const PxPxfPluginCensus &meant) const;

    // Of what a save means to write: the content element of the tree it wrote, whose
    // content the read-back compares (PxPxfWrittenContent); null when none is kept.
    void setWritten(const QDomElement &content);
    QDomElement written() const;

private:
    struct Page
    {
        int depth = 0;
        int items = 0;
        QString name;
    };
    void addPage(PxGraphicsPageItem *page, int depth);

    QVector<Page> m_pages; // the content first
    QDomElement m_written;
};
