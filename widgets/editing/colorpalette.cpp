/*
 * Draws the top-left 200 x 160 area of one picture stretched over the widget and turns a press
 * into the colour seen at that point. Painting and masking both start from that same area and
 * follow the widget's size, so the clickable shape matches what is drawn.
 */
#include "colorpalette.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>
#include "pxsharedpixmaps.h"

namespace {

const QString paletteFile = QStringLiteral("./skins/palette1.png");
const QRect shownArea(0, 0, 200, 160);

} // namespace

ColorPalette::ColorPalette(QWidget *parent)
    : QLabel(parent)
{
    setAutoFillBackground(true);
    m_picture = PxSharedPixmaps::pixmap(paletteFile);
    QPalette colours = palette();
    colours.setBrush(QPalette::Window, QBrush(m_picture));
    setPalette(colours);
    resize(m_picture.isNull() ? shownArea.size() : m_picture.size());
    // A hidden widget gets its resize event only when it is shown, so the first mask is set here.
    updateMask();
}

// The picture is stretched over the widget, so its mask has to follow the
// widget's size (the dialog scales it to the screen).
void ColorPalette::updateMask()
{
    if (m_picture.isNull() || !m_picture.hasAlphaChannel())
        return;
    const QPixmap shown = m_picture.copy(shownArea).scaled(size(), Qt::IgnoreAspectRatio,
                                                           Qt::FastTransformation);
    setMask(shown.mask());
}

void ColorPalette::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    updateMask();
}

void ColorPalette::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    QPainter painter(this);
    painter.save();
    if (!m_picture.isNull())
        painter.drawPixmap(rect(), m_picture, shownArea);
    painter.restore();
}

void ColorPalette::mousePressEvent(QMouseEvent *event)
{
    // Rendering one pixel of the widget gives the colour as stretched on screen, with no mapping
    // back to picture coordinates.
    const QImage shown = grab(QRect(event->pos(), QSize(1, 1))).toImage();
    if (shown.isNull())
        return;
    QColor colour = shown.pixelColor(0, 0);
    colour.setAlpha(255);
    emit Color(colour);
}
