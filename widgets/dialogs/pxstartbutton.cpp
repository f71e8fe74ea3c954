/*
 * Draws a fixed-size tile by hand on top of a tool button and turns its click into a signal
 * carrying the tile's id. The mouse handlers only change m_pressed and the shared shadow effect,
 * and paintEvent picks the face colours from m_pressed. The captions are child labels placed by a
 * layout, while the icon is painted directly, so the layout leaves the upper part of the tile free
 * for it.
 */
#include "pxstartbutton.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include "pxabstractdialog.h"
#include "pxwidgetscreen.h"
#include "pxsharedpixmaps.h"
#include "pxtextshadow.h"

namespace {

const QColor shadowGrey(124, 124, 124, 255);
const int tileSide = 80;
const int iconSide = 40;

} // namespace

PxStartButton::PxStartButton(int id, const QString &iconPath, const QString &caption1,
                             const QString &caption2, QWidget *parent)
    : QToolButton(parent)
    , m_id(id)
{
    setFixedSize(tileSide, tileSide);
    setObjectName(QStringLiteral("startButton"));

    auto *layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 5);
    layout->setSpacing(0);

    // The tile keeps its own full-size pixmap on the heap and deletes it in the destructor. The
    // shadow effect needs no delete, as setGraphicsEffect hands it to the widget.
    m_icon = new QPixmap(PxSharedPixmaps::pixmap(iconPath));
    if (m_icon->isNull())
        *m_icon = placeholderIcon();

    m_caption1 = makeCaption(caption1, 11);
    m_caption2 = makeCaption(caption2, 9);
    // The expanding spacer pushes both captions to the bottom edge, clear of the icon painted from
    // y = 5.
    layout->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    layout->addWidget(m_caption1);
    layout->addWidget(m_caption2);
    setLayout(layout);

    setCursor(Qt::PointingHandCursor);
    m_shadow = new QGraphicsDropShadowEffect;
    m_shadow->setOffset(0, 0);
    // The resting look, the same values leaveEvent restores. setShadow uses m_shadow without a
    // check, so the effect must exist by now.
    setShadow(4, shadowGrey);
    setGraphicsEffect(m_shadow);

    connect(this, SIGNAL(clicked()), this, SLOT(buttonsActivated()));
}

PxStartButton::~PxStartButton()
{
    delete m_icon;
}

double PxStartButton::calculateResolutionCoefficient() const
{
    return PxWidgetScreen::resolutionCoefficient(this);
}

double PxStartButton::calculateDpiCoefficient() const
{
    return PxWidgetScreen::dpiCoefficient(this);
}

QLabel *PxStartButton::makeCaption(const QString &text, int basePointSize)
{
    auto *label = new QLabel(text);
    label->setFont(PxWidgetScreen::boldArial(basePointSize, calculateResolutionCoefficient(),
                                             calculateDpiCoefficient()));
    // The minimum height keeps the line's place even when the text is empty, as for the second
    // caption of the Exit tile.
    label->setMinimumHeight(10);
    label->setMaximumHeight(15);
    label->setAlignment(Qt::AlignCenter);
    label->setMargin(0);
    PxTextShadow::add(label);
    return label;
}

void PxStartButton::setShadow(qreal blurRadius, const QColor &colour)
{
    m_shadow->setBlurRadius(blurRadius);
    m_shadow->setColor(colour);
}

QPixmap PxStartButton::placeholderIcon()
{
    // Filled with transparency first, because a new pixmap's content is undefined and would show
    // around the outline.
    QPixmap pixmap(iconSide, iconSide);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(160, 170, 180), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(4, 4, iconSide - 8, iconSide - 8), 6, 6);
    return pixmap;
}

void PxStartButton::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    setShadow(2, QColor(255, 255, 255, 255));
    QToolButton::mousePressEvent(event);
}

void PxStartButton::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressed = false;
    // Back to the hover depth, not the resting one. This comes before the base handler because
    // that one emits clicked(), and the slots then run with the tile already drawn as released.
    setShadow(10, shadowGrey);
    QToolButton::mouseReleaseEvent(event);
}

void PxStartButton::enterEvent(QEvent *event)
{
    setShadow(10, shadowGrey);
    QToolButton::enterEvent(event);
}

void PxStartButton::leaveEvent(QEvent *event)
{
    // Leaving drops the pressed look even if the button is still held down.
    m_pressed = false;
    setShadow(4, shadowGrey);
    QToolButton::leaveEvent(event);
}

void PxStartButton::paintEvent(QPaintEvent *event)
{
    // The base class paints first and the opaque face then covers it. The caption labels are
    // children, so they are painted later and stay on top.
    QToolButton::paintEvent(event);
    QPainter painter(this);
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                           | QPainter::SmoothPixmapTransform);

    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, m_pressed ? QColor(251, 250, 251) : QColor(254, 253, 254));
    gradient.setColorAt(1, m_pressed ? QColor(225, 228, 230) : QColor(227, 230, 232));
    painter.setBrush(gradient);
    QPen pen(m_pressed ? QColor(218, 219, 219) : QColor(230, 235, 238), m_pressed ? 2 : 3,
             Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter.setPen(pen);
    painter.drawRoundedRect(QRectF(0, 0, width(), height()), 25, 25, Qt::RelativeSize);

    // Scaled from the stored icon each time, as the face is repainted often
    // enough that keeping the scaled copy only would blur it step by step.
    const QPixmap icon = m_icon->scaledToHeight(int(calculateResolutionCoefficient() * iconSide),
                                                Qt::SmoothTransformation);
    // Centred across: an icon scaled to 40 by 40 on the 80 pixel tile starts at x = (80 - 40) / 2
    // = 20.
    painter.drawPixmap((width() - icon.width()) / 2, 5, icon);
    painter.restore();
}

void PxStartButton::buttonsActivated()
{
    emit onButtons1Clicked(m_id);
}
