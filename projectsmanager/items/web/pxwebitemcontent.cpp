/*
 * Describes what a web item is to show and builds the item from that description. The named
 * constructors fill in the kind with an address or a file, and create then makes, places and fills
 * the item and registers it with the manager last.
 */
#include "items/web/pxwebitemcontent.h"

#include <QUrl>
#include "model/pxprojectsmanager.h"

PxWebItemContent PxWebItemContent::page(const QString &address)
{
    PxWebItemContent content;
    content.m_kind = PxGraphicsWebItem::WebPage;
    content.m_address = address;
    return content;
}

PxWebItemContent PxWebItemContent::onlineVideo(const QString &address)
{
    PxWebItemContent content;
    content.m_kind = PxGraphicsWebItem::OnlineVideo;
    content.m_address = address;
    return content;
}

PxWebItemContent PxWebItemContent::flashFile(const QString &file)
{
    PxWebItemContent content;
    content.m_kind = PxGraphicsWebItem::FlashFile;
    content.m_file = file;
    return content;
}

PxGraphicsWebItem *PxWebItemContent::create(PxProjectsManager *manager, QGraphicsItem *parent, QPointF pos,
                                            QSizeF size) const
{
    auto *item = new PxGraphicsWebItem(parent);
    // Connected before show runs, because setResourceFile emits resourceChanged during it and
    // takes the listener's replacement path at once. A later connection would miss the signal, and
    // the item would keep the source path.
    manager->connectItemResource(item);
    // The flash placeholder takes the item's size: the size comes before the content.
    item->setSize(size, Qt::IgnoreAspectRatio);
    item->setPos(pos);
    item->setEditableMode(manager->editableMode());
    show(item);
    manager->registerCreatedItem(item, parent);
    return item;
}

void PxWebItemContent::show(PxGraphicsWebItem *item) const
{
    item->contentKind = m_kind;
    switch (m_kind) {
    case PxGraphicsWebItem::OnlineVideo:
        item->mediaUrl = m_address;
        item->setHtml(PxGraphicsWebItem::mediaHtml(m_address));
        break;
    case PxGraphicsWebItem::FlashFile:
        item->setResourceFile(m_file);
        break;
    default:
        if (!m_address.isEmpty())
            item->loadPage(QUrl(m_address));
        break;
    }
}
