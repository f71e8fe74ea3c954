#include "items/pixmap/pxstretchedpixmap.h"

#include <QGraphicsItem>
#include <QPainter>
#include "pxpicturereader.h"

void PxStretchedPixmap::draw(QPainter *painter, QPixmap &cache, const QPixmap &source, const QRectF &target)
{
    painter->save();
    // A stretched copy above the pixel limit is not kept: the painter scales as it draws.
    if (qint64(qRound(target.width())) * qint64(qRound(target.height())) > PxPictureReader::MaxPixels) {
        cache = QPixmap();
        painter->drawPixmap(target, source, QRectF(source.rect()));
        painter->restore();
        return;
    }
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
