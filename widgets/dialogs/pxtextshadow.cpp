/*
 * Installs a shadow effect that watches its own widget and switches itself on or off with the text
 * colour.
 */
#include "pxtextshadow.h"

#include <QEvent>
#include <QWidget>

PxTextShadow *PxTextShadow::add(QWidget *widget)
{
    // setGraphicsEffect deletes the effect the widget had before.
    auto *shadow = new PxTextShadow(widget);
    widget->setGraphicsEffect(shadow);
    return shadow;
}

PxTextShadow::PxTextShadow(QWidget *widget)
    : QGraphicsDropShadowEffect(widget)
    , m_widget(widget)
{
    setColor(Qt::white);
    setOffset(1, 1);
    setBlurRadius(0);
    followTextColour();
    // A style sheet gives the widget its text colour as a new palette.
    widget->installEventFilter(this);
}

bool PxTextShadow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_widget && (event->type() == QEvent::PaletteChange || event->type() == QEvent::Polish))
        followTextColour();
    // The event is only observed; returning true would keep the widget from handling it.
    return false;
}

void PxTextShadow::followTextColour()
{
    // Black text has lightness 0 and gets the shadow, white has 1 and does not.
    setEnabled(m_widget->palette().color(m_widget->foregroundRole()).lightnessF() < 0.5);
}
