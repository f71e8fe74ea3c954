#include "pxstretchedpixmap.h"

#include <QGraphicsItem>
#include <QPainter>

void PxStretchedPixmap::draw(QPainter *painter, QPixmap &cache, const QPixmap &source, const QRectF &target)
{
    painter->save();
    if (cache.width() != target.width() || cache.height() != target.height()) {
        cache = source.isNull() ? QPixmap()
                                : source.scaled(qRound(target.width()), qRound(target.height()),
                                                Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    painter->drawPixmap(target.topLeft(), cache);
    painter->restore();
}

void PxStretchedPixmap::followEditableMode(QGraphicsItem *item, bool editable)
{
    item->setFlag(QGraphicsItem::ItemIsSelectable, editable);
    item->setFlag(QGraphicsItem::ItemIsMovable, editable);
}
