/*
 * Draws an icon from one parsed SVG renderer, afresh at the size asked for. Both actualSize() and
 * pixmap() take their size from shownSize(), so the two agree, and paint() only centres the pixmap
 * in its rectangle. Clones hold the same renderer through the shared pointer, so copying an icon
 * parses nothing.
 */
#include "pxdrawingiconengine.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include "pxpicturereader.h"

PxDrawingIconEngine::PxDrawingIconEngine(const QByteArray &text)
    : m_renderer(new QSvgRenderer(text))
{
}

PxDrawingIconEngine::PxDrawingIconEngine(const QSharedPointer<QSvgRenderer> &renderer)
    : m_renderer(renderer)
{
}

QSize PxDrawingIconEngine::shownSize(const QSize &size) const
{
    QSize shown = m_renderer->defaultSize();
    if (shown.isEmpty() || size.isEmpty())
        return QSize();
    // A drawing of 200 by 100 asked for at 32 by 32 becomes 32 by 16.
    shown.scale(size, Qt::KeepAspectRatio);
    return PxPictureReader::boundedSize(shown, PxPictureReader::MaxPixels);
}

void PxDrawingIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    const QPixmap drawn = pixmap(rect.size(), mode, state);
    if (drawn.isNull())
        return;
    // The pixmap may be narrower or lower than rect, so it is centred rather than stretched.
    QRect target(QPoint(), drawn.size());
    target.moveCenter(rect.center());
    painter->drawPixmap(target, drawn);
}

QSize PxDrawingIconEngine::actualSize(const QSize &size, QIcon::Mode, QIcon::State)
{
    return shownSize(size);
}

QPixmap PxDrawingIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    const QSize shown = shownSize(size);
    // The null pixmap makes paint() draw nothing.
    if (shown.isEmpty())
        return QPixmap();
    QImage image(shown, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    m_renderer->render(&painter);
    painter.end();
    const QPixmap drawn = QPixmap::fromImage(image);
    // A disabled or selected icon looks as the style makes a picture's look so.
    return mode == QIcon::Normal ? drawn : QIcon(drawn).pixmap(shown, mode, state);
}

QString PxDrawingIconEngine::key() const
{
    return QStringLiteral("PxDrawing");
}

QIconEngine *PxDrawingIconEngine::clone() const
{
    return new PxDrawingIconEngine(m_renderer);
}
