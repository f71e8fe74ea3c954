#include "model/pxprojectsmanager.h"

#include <QFileInfo>
#include <QFont>
#include <QTextDocument>
#include "items/audio/pxgraphicsaudioplayitem.h"
#include "items/formula/pxgraphicsformulaitem.h"
#include "items/pixmap/pxgraphicspixmapitem.h"
#include "pxpicturereader.h"
#include "items/svg/pxgraphicssvgitem.h"
#include "items/table/pxgraphicstableitem.h"
#include "items/testlauncher/pxgraphicstestitem.h"
#include "items/text/pxgtaphicstextitem.h"
#include "items/text/pxgtaphicstextitemprivate.h"
#include "items/web/pxwebitemcontent.h"
#include "model/pxgraphicspageitem.h"

// The projects manager's item factory: each kind is made here, beside the items, so the
// model itself knows none of them.

PxGtaphicsTextItem *PxProjectsManager::createTextItem(QGraphicsItem *parent, QString html, QPointF pos,
                                                      QSizeF size)
{
    PxGtaphicsTextItem *item = nullptr;
    if (m_deferringItemContent) {
        item = PxGtaphicsTextItem::withDeferredText(html); // its font is the one set below
    } else {
        item = new PxGtaphicsTextItem(nullptr);
        QFont font = item->m_textItem->font();
        font.setPixelSize(16);
        font.setFamily(QStringLiteral("Arial"));
        item->m_textItem->document()->setDefaultFont(font);
        item->safeSetHtml(html);
    }
    item->setSize(size, Qt::IgnoreAspectRatio);
    item->setPos(pos);
    item->setParentItem(parent);
    item->setEditableMode(m_editableMode);
    item->setVisible(true);
    registerCreatedItem(item, parent);
    return item;
}

PxGraphicsWebItem *PxProjectsManager::createWebItem(QGraphicsItem *parent, QString url, QPointF pos, QSizeF size,
                                                    QString)
{
    return PxWebItemContent::page(url).create(this, parent, pos, size);
}

PxGraphicsTableItem *PxProjectsManager::createTableItem(QGraphicsItem *parent, unsigned short columns,
                                                        unsigned short rows, QPointF pos)
{
    auto *item = new PxGraphicsTableItem(columns, rows, parent, m_deferringItemContent);
    item->setPos(pos);
    item->setEditableMode(m_editableMode);
    item->setVisible(true);
    registerCreatedItem(item, parent);
    return item;
}

PxGraphicsPixmapItem *PxProjectsManager::createPixmapItem(QGraphicsItem *parent, QString file, QPointF pos,
                                                          QSizeF size)
{
    // A picture is taken only when it decodes whole: one whose header reads but whose
    // body is broken makes no item, no undo step and no copy. The check decodes at a
    // small size; the item decodes the picture again when it is first drawn. A picture
    // of a stored document is checked by its header alone and decoded once, when first
    // drawn: a broken one shows the item's placeholder and is saved as it was.
    if (!QFileInfo::exists(file) || (!m_deferringItemContent && !PxPictureReader::decodes(file)))
        return nullptr;
    auto *item = new PxGraphicsPixmapItem(parent);
    connectItemResource(item);
    item->setResourceFile(file);
    if (item->resFileName().isEmpty()) {
        delete item;
        return nullptr;
    }
    item->setPos(pos);
    item->setEditableMode(m_editableMode);
    if (size.width() <= 0 || size.height() <= 0)
        size = item->pictureSize();
    // A picture larger than its page is fitted to the page.
    if (auto *page = dynamic_cast<PxGraphicsPageItem *>(parent)) {
        const QRectF bounds = page->boundingRect();
        if (size.width() > bounds.width() - 20 || size.height() > bounds.height() - 20)
            size = bounds.size();
    }
    item->setSize(size, Qt::IgnoreAspectRatio);
    item->setVisible(true);
    registerCreatedItem(item, parent);
    return item;
}

PxGraphicsSvgItem *PxProjectsManager::createSvgItem(QGraphicsItem *parent, QString file, QPointF pos, QSizeF size)
{
    auto *item = new PxGraphicsSvgItem(parent);
    connectItemResource(item);
    item->setPos(pos);
    // The drawing's size from its outermost element: parsing all of it waits for the item.
    if (size.width() <= 0 || size.height() <= 0) {
        const QSize own = PxPictureReader::headerSize(file);
        if (own.isValid())
            size = own;
    }
    item->setSize(size, Qt::IgnoreAspectRatio);
    item->setResourceFile(file);
    item->setEditableMode(m_editableMode);
    item->setVisible(true);
    registerCreatedItem(item, parent);
    return item;
}

PxGraphicsAudioPlayItem *PxProjectsManager::createAudioItem(QGraphicsItem *parent, QString file, QPointF pos)
{
    auto *item = new PxGraphicsAudioPlayItem(parent);
    connectItemResource(item);
    item->setPos(pos);
    item->setResourceFile(file);
    item->setEditableMode(m_editableMode);
    item->setVisible(true);
    registerCreatedItem(item, parent);
    return item;
}

PxGraphicsFormulaItem *PxProjectsManager::createFormulaItem(QGraphicsItem *parent, QString mml, QPointF pos,
                                                            QSizeF size)
{
    auto *item = new PxGraphicsFormulaItem(parent);
    item->setPos(pos);
    item->setEditableMode(m_editableMode);
    item->setMmlCode(mml, size);
    item->setVisible(true);
    registerCreatedItem(item, parent);
    return item;
}

PxGraphicsTestItem *PxProjectsManager::createTestItem(QGraphicsItem *parent, QString file, QString caption,
                                                      QString buttonText, QPointF pos, QSizeF size)
{
    // A launcher read from a stored document lays out its caption when first needed.
    PxGraphicsTestItem *item = m_deferringItemContent ? PxGraphicsTestItem::withDeferredCaption(file, caption, parent)
                                                      : new PxGraphicsTestItem(file, parent);
    connectItemResource(item);
    item->setPos(pos);
    item->setSize(size, Qt::IgnoreAspectRatio);
    if (!item->isContentDeferred())
        item->setCaptionText(caption);
    item->setButtonText(buttonText);
    item->setEditableMode(m_editableMode);
    item->setVisible(true);
    connect(item, &PxGraphicsTestItem::OnButtonClick, this, &PxProjectsManager::onGraphicsItemButtonClick);
    registerCreatedItem(item, parent);
    return item;
}
