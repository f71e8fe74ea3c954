/*
 * Holds an icon button's pictures and state and answers hit tests, while its owner places and
 * draws it.
 */
#include "items/audio/pxgraphicspromenubutton.h"

#include "pxsharedpixmaps.h"

PxGraphicsProMenuButton::PxGraphicsProMenuButton() = default;

PxGraphicsProMenuButton::~PxGraphicsProMenuButton() = default;

QPixmap PxGraphicsProMenuButton::maskedIcon(const QString &fileName)
{
    return PxSharedPixmaps::whiteMasked(fileName);
}

void PxGraphicsProMenuButton::loadIcon(const QString &fileName)
{
    m_pixmap = maskedIcon(fileName);
    // Assigns only the QRectF base, from which the owner reads width and height for its layout.
    QRectF::operator=(QRectF(m_pixmap.rect()));
}

const QPixmap &PxGraphicsProMenuButton::currentPixmap() const
{
    return m_toggled ? m_toggledPixmap : m_pixmap;
}

bool PxGraphicsProMenuButton::isHit(const QPointF &pos) const
{
    // Until the owner's first paint this rectangle is null and contains no point.
    return m_placeRect.contains(pos);
}

PxGraphicsProMenuButton *PxGraphicsProMenuButton::buttonAt(const QList<PxGraphicsProMenuButton *> &buttons,
                                                           const QPointF &pos)
{
    for (PxGraphicsProMenuButton *button : buttons) {
        if (button && button->isHit(pos))
            return button;
    }
    return nullptr;
}
