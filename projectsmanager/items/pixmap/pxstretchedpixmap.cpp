#include "items/pixmap/pxstretchedpixmap.h"

#include <QGraphicsItem>
#include <QPainter>
#include "pxpicturereader.h"

// A copy is made at the target's size rounded to whole pixels: compared unrounded, a
// fractional size would never match and the picture would be scaled at every drawing.
bool PxStretchedPixmap::fits(const QPixmap &cache, const QRectF &target)
{
    return cache.width() == qRound(target.width()) && cache.height() == qRound(target.height());
}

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
    if (!fits(cache, target)) {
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
