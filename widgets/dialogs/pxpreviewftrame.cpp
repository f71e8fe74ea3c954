/*
 * Paints one stored image centred in a frame. setPixmap keeps the image and schedules a repaint,
 * and paintEvent asks placement for the rectangle on each paint, so a resize needs no other
 * bookkeeping.
 */
#include "pxpreviewftrame.h"

#include <QPainter>

PxPreviewFtrame::PxPreviewFtrame(QWidget *parent)
    : QFrame(parent)
{
}

PxPreviewFtrame::~PxPreviewFtrame() = default;

void PxPreviewFtrame::setPixmap(const QImage &newImage)
{
    image = newImage;
    update();
}

QRect PxPreviewFtrame::placement(const QSize &imageSize, const QSize &frameSize)
{
    const int w = frameSize.width();
    const int h = frameSize.height();
    QSize drawn = imageSize;
    // A 102 x 52 frame leaves 100 x 50 inside the inset: an image of that size stays as it is,
    // while 200 x 50 shrinks to 100 x 25 at (1, 14).
    if (!(imageSize.width() < w - 1 && imageSize.height() < h - 1))
        drawn = imageSize.scaled(w - 2, h - 2, Qt::KeepAspectRatio);
    // A one-pixel inset; the divisions truncate toward zero.
    const int x = (w - 2) / 2 - drawn.width() / 2 + 1;
    const int y = (h - 2) / 2 - drawn.height() / 2 + 1;
    return QRect(QPoint(x, y), drawn);
}

void PxPreviewFtrame::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (image.isNull())
        return;
    const QRect target = placement(image.size(), size());
    QPainter painter(this);
    if (target.size() == image.size())
        painter.drawImage(target.topLeft(), image);
    else
        painter.drawImage(target.topLeft(),
                          image.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
}
