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

void PxStretchedPixmap::drawPlaceholder(QPainter *painter, const QRectF &target, const QString &text)
{
    painter->save();
    painter->setPen(QPen(QColor(0x83, 0x7f, 0xa4), 1, Qt::DashLine));
    painter->setBrush(QColor(0xf2, 0xf1, 0xf6));
    painter->drawRect(target);
    painter->setPen(QColor(0x5a, 0x56, 0x7a));
    painter->drawText(target.adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap, text);
    painter->restore();
}
