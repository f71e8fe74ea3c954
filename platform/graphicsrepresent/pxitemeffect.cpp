#include "pxitemeffect.h"

#include <QGraphicsEffect>
#include <QGraphicsItem>

namespace {

// QGraphicsItem::prepareGeometryChange is protected: a class derived from QGraphicsItem
// may take its member pointer and call it on any item. The scene's index refiles the
// item's children along with it.
struct GeometryAnnouncer : QGraphicsItem
{
    static void announce(QGraphicsItem *item)
    {
        void (QGraphicsItem::*prepare)() = &GeometryAnnouncer::prepareGeometryChange;
        (item->*prepare)();
    }
};

} // namespace

void PxItemEffect::set(QGraphicsItem *item, QGraphicsEffect *effect)
{
    if (!item || item->graphicsEffect() == effect)
        return;
    GeometryAnnouncer::announce(item);
    item->setGraphicsEffect(effect);
}
