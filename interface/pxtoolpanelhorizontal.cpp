/*
 * Runs a row of buttons that slides open sideways, and also draws the face and entries of a group,
 * which are the same class without children. A toggle starts the animation; each step writes
 * slideH through the property, then onAnimationChanged moves the last child, resizes the panel and
 * shows the buttons that fit. No open flag is stored: panelState compares the animation's value
 * with the summed button widths. Child order carries meaning, as the first child is the head and
 * the last is the lock.
 */
#include "pxtoolpanelhorizontal.h"

#include "pxtoolpanelmanager.h"
#include "pxtoolpanelvertical.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>

PxToolPanelHorizontal::PxToolPanelHorizontal(QGraphicsItem *parent, PxToolPanelManager *manager)
    : PxToolPanel(parent, manager)
{
    setAcceptHoverEvents(true);
    setRect(QRectF(0, 0, 60, 50));
    setCursor(Qt::PointingHandCursor);
    animation = new QPropertyAnimation(this, "slidel_h", this);
    animation->setDuration(300);
    connect(animation, &QPropertyAnimation::valueChanged, this, &PxToolPanelHorizontal::onAnimationChanged);
}

// Takes a root panel off the manager's list. Group entries are built with a null manager, so they
// have nothing to report.
PxToolPanelHorizontal::~PxToolPanelHorizontal()
{
    // Reported here, while the object is still a horizontal panel.
    if (manager)
        manager->removePanel(this);
    manager = nullptr;
}

qreal PxToolPanelHorizontal::slidelH() const
{
    return slideH;
}

void PxToolPanelHorizontal::setSlidelH(qreal value)
{
    slideH = value;
}

// Sums the widths between the first and last child, which is how far the row slides. Two buttons
// of 60 give 120; with fewer than three children the result is 0.
int PxToolPanelHorizontal::calculateLength() const
{
    const QList<QGraphicsItem *> children = childItems();
    int sum = 0;
    for (int i = 1; i < children.size() - 1; ++i) {
        if (const auto *panel = qobject_cast<const PxToolPanel *>(children.at(i)->toGraphicsObject()))
            sum = int(sum + panel->rect().width());
    }
    return sum;
}

qreal PxToolPanelHorizontal::openWidth() const
{
    // As onAnimationChanged lays the panel out at the full slide length.
    const QList<QGraphicsItem *> children = childItems();
    const auto *first = children.isEmpty()
        ? nullptr
        : qobject_cast<const PxToolPanelVertical *>(children.first()->toGraphicsObject());
    const auto *last = children.size() < 2
        ? nullptr
        : qobject_cast<const PxToolPanelVertical *>(children.last()->toGraphicsObject());
    return (first ? first->rect().width() : 0) + (last ? last->rect().width() : 0) + calculateLength();
}

// Returns 1 for open, 0 for closed and 2 while sliding. The full length is tested first, so a row
// without buttons, whose length is 0, reports 1. Before the first run the animation has no value,
// which reads as 0.
int PxToolPanelHorizontal::panelState() const
{
    const float v = animation->currentValue().toFloat();
    if (v == float(calculateLength()))
        return 1;
    return v == 0.0f ? 0 : 2;
}

// The length doubles as the duration, so the row moves about one unit per millisecond: 120 wide
// takes 120 ms. The z value of 1 puts it behind rows that are open.
void PxToolPanelHorizontal::startClosing()
{
    const int length = calculateLength();
    setZValue(1.0);
    animation->stop();
    animation->setDuration(length);
    animation->setStartValue(length);
    animation->setEndValue(0);
    animation->start();
}

void PxToolPanelHorizontal::startOpening()
{
    const int length = calculateLength();
    setZValue(2.0);
    // Taken before the slide moves anything, because a panel with direction 0 is placed relative
    // to it at every step. Closing keeps the same origin, which brings the panel back to where it
    // opened from.
    slideOrigin = pos();
    animation->stop();
    animation->setDuration(length);
    animation->setStartValue(0);
    animation->setEndValue(length);
    animation->start();
}

void PxToolPanelHorizontal::expandPanel(bool)
{
    if (panelState() == 1)
        startClosing();
    // A closing that just started stands at the full length, so this does not reopen.
    if (panelState() == 0)
        startOpening();
}

// Unlike expandPanel, this honours the argument and the pin. A panel that is still sliding keeps
// its course.
void PxToolPanelHorizontal::expandPanelNew(bool open)
{
    const int state = panelState();
    if (open && state == 0)
        startOpening();
    else if (!open && state == 1 && !pinned)
        startClosing();
}

// With a head of 80, a lock of 20 and two buttons of 60, a slideH of 70 puts the lock at 150,
// makes the panel 170 wide, shows the first button (60 <= 70) and keeps the second hidden (120 >
// 70).
void PxToolPanelHorizontal::onAnimationChanged(const QVariant &)
{
    const QList<QGraphicsItem *> children = childItems();
    PxToolPanel *first = children.isEmpty()
        ? nullptr
        : qobject_cast<PxToolPanelVertical *>(children.first()->toGraphicsObject());
    PxToolPanel *last = children.size() < 2
        ? nullptr
        : qobject_cast<PxToolPanelVertical *>(children.last()->toGraphicsObject());
    // Moving left by as much as the width grows keeps the right edge still.
    if (direction == 0)
        setPos(slideOrigin.x() - slideH, slideOrigin.y());
    qreal w = first ? first->rect().width() : 0;
    if (last) {
        last->setPos(w + slideH, last->y());
        w += last->rect().width();
    }
    QRectF r = panelRect;
    r.setWidth(w + slideH);
    setRect(r);
    qreal sum = 0;
    for (int i = 1; i < children.size() - 1; ++i) {
        auto *panel = qobject_cast<PxToolPanel *>(children.at(i)->toGraphicsObject());
        if (!panel)
            continue;
        sum += panel->rect().width();
        panel->setVisible(sum <= slideH);
    }
}

void PxToolPanelHorizontal::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->save();
    const QRectF bounds = boundingRect();
    QGraphicsItem *parent = parentItem();
    if (!parent) {
        drawSkin(painter, QStringLiteral("back"), QRectF(0, 0, 60, 50),
                 QRectF(10, 0, bounds.width() - 10, bounds.height()));
    } else {
        if (parent->childItems().first() != this)
            drawSkinFull(painter, QStringLiteral("popup"), QRectF(0, 0, 60, 50));
        if (const auto *group = qobject_cast<const PxToolPanelVertical *>(parent->toGraphicsObject()))
            paintGroupChild(painter, group);
    }
    drawIcon(painter);
    painter->restore();
}

void PxToolPanelHorizontal::paintGroupChild(QPainter *painter, const PxToolPanelVertical *group)
{
    const QRectF bounds = boundingRect();
    const QList<QGraphicsItem *> siblings = group->childItems();
    if (siblings.first() == this) {
        // The group face: an arrow down while the group is closed, up while it is open.
        if (hovered)
            drawSkinFull(painter, QStringLiteral("back_hover"), QRectF(0, 0, 60, 50));
        if (pressed)
            drawSkinFull(painter, QStringLiteral("back_press"), QRectF(0, 0, 60, 50));
        const QPixmap down = skinPixmap(QStringLiteral("skins/down_arrow.png"));
        if (!down.isNull())
            painter->drawPixmap(QRectF(25, 38, 9, 7), down, QRectF(0, 0, 9, 7));
        if (group->panelState() != 0) {
            drawSkinFull(painter, QStringLiteral("back_press"), QRectF(0, 0, 60, 50));
            const QPixmap up = skinPixmap(QStringLiteral("skins/up_arrow.png"));
            if (!up.isNull())
                painter->drawPixmap(QRectF(25, 38, 8, 7), up, QRectF(0, 0, 8, 7));
        }
        if (!pressed)
            drawSkin(painter, QStringLiteral("v_line"), QRectF(0, 0, 1, 38),
                     QRectF(bounds.width() - 1, 5, 1, bounds.height() - 10));
        return;
    }
    const bool isLast = siblings.last() == this;
    if (hovered) {
        drawSkinFull(painter, QStringLiteral("popup_hover"), QRectF(0, 0, 60, 50));
        if (isLast)
            drawSkinFull(painter, QStringLiteral("popup_hover"), QRectF(0, 0, 60, 48));
    }
    if (pressed)
        drawSkinFull(painter, QStringLiteral("popup_press"), QRectF(0, 0, 60, 50));
    // The separator is left out under the last entry and wherever a hover or press skin shows. On
    // a 60-wide entry it spans x 11 to 49.
    if (!isLast && !hovered && !pressed)
        drawSkin(painter, QStringLiteral("h_line"), QRectF(0, 0, 38, 2), QRectF(11, 48, bounds.width() - 22, 2));
}

void PxToolPanelHorizontal::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        event->ignore();
        return;
    }
    pressed = true;
    update();
    QGraphicsItem::mousePressEvent(event);
}

void PxToolPanelHorizontal::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        return;
    auto *group = parentItem() ? qobject_cast<PxToolPanelVertical *>(parentItem()->toGraphicsObject()) : nullptr;
    auto *root = group && group->parentItem()
        ? qobject_cast<PxToolPanelHorizontal *>(group->parentItem()->toGraphicsObject())
        : nullptr;
    if (root && root->scene()) {
        // Other panels fold and every open group closes, this one's included; its own row stays open.
        const QList<PxToolPanelHorizontal *> open = openPanelsInScene();
        for (PxToolPanelHorizontal *panel : open) {
            if (!panel->pinned && panel != root)
                panel->expandPanel(true);
            const QList<QGraphicsItem *> children = panel->childItems();
            for (QGraphicsItem *child : children) {
                auto *other = qobject_cast<PxToolPanelVertical *>(child->toGraphicsObject());
                // A button without children has length 0 and so reports state 1, which is why the
                // test for children is needed.
                if (other && !other->childItems().isEmpty() && other->panelState() != 0)
                    other->expandPanel(true);
            }
        }
    }
    // Runs after the closing loop. A closed group was skipped there and opens now; an open one has
    // just begun closing, still stands at full length, and so does not reopen. Opening last also
    // lets its z value of 3 win over the 1 set by a closing sibling.
    if (group && !group->childItems().isEmpty() && group->childItems().first() == this)
        group->expandPanel(true);
    emit OnButtonClick(buttonId);
    pressed = false;
    hovered = false;
    update();
}

void PxToolPanelHorizontal::hoverEnterEvent(QGraphicsSceneHoverEvent *)
{
    hovered = true;
    update();
}

void PxToolPanelHorizontal::hoverLeaveEvent(QGraphicsSceneHoverEvent *)
{
    hovered = false;
    update();
}
