/*
 * Creates an importer's picture item through the projects manager with content deferral switched
 * on for that one call.
 */
#include "office/pxofficepicture.h"

#include "items/pixmap/pxgraphicspixmapitem.h"
#include "model/pxprojectsmanager.h"

namespace PxOfficePicture {

PxGraphicsPixmapItem *create(PxProjectsManager *manager, QGraphicsItem *page, const QString &file, QPointF pos,
                             QSizeF size)
{
    // Restored afterwards, so a caller that was already deferring still is.
    const bool deferring = manager->isDeferringItemContent();
    manager->setDeferringItemContent(true);
    PxGraphicsPixmapItem *item = manager->createPixmapItem(page, file, pos, size);
    manager->setDeferringItemContent(deferring);
    return item;
}

} // namespace PxOfficePicture
