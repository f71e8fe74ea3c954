/*
 * Handles what sits on a root row: the head, command buttons, group buttons and the lock, told
 * apart by buttonKind and by having children. A group slides open over its entries much as the row
 * does sideways: the animation writes slideW, then onAnimationChanged resizes the group and shows
 * the entries that fit. Releasing a button closes open groups, toggles the row if it is the head,
 * folds unpinned rows and only then emits the command. Presses and hover are refused while the row
 * is moving.
 */
#include "pxtoolpanelvertical.h"

#include "pxpaneltexts.h"
#include "pxtoolpanelhorizontal.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>

PxToolPanelVertical::PxToolPanelVertical(QGraphicsItem *parent, PxToolPanelManager *manager)
    : PxToolPanel(parent, manager)
{
    setAcceptHoverEvents(true);
    setRect(QRectF(0, 0, 60, 50));
    setCursor(Qt::PointingHandCursor);
    animation = new QPropertyAnimation(this, "slidel_w", this);
    animation->setDuration(150);
    connect(animation, &QPropertyAnimation::valueChanged, this, &PxToolPanelVertical::onAnimationChanged);
}

qreal PxToolPanelVertical::slidelW() const
{
    return slideW;
}

void PxToolPanelVertical::setSlidelW(qreal value)
{
    slideW = value;
}

// Unlike in a row, every panel after the first child counts, since a group has no lock at its end.
// A face with three entries of 50 gives 150; a button without children gives 0.
int PxToolPanelVertical::calculateLength() const
{
    const QList<QGraphicsItem *> children = childItems();
    int sum = 0;
    for (int i = 1; i < children.size(); ++i) {
        if (const auto *panel = qobject_cast<const PxToolPanel *>(children.at(i)->toGraphicsObject()))
            sum = int(sum + panel->rect().height());
    }
    return sum;
}

// A button without children reports 1, as its value and its length are both 0, so callers test for
// children before they use this.
int PxToolPanelVertical::panelState() const
{
    const float v = animation->currentValue().toFloat();
    if (v == float(calculateLength()))
        return 1;
    return v == 0.0f ? 0 : 2;
}

// The argument is not read: this toggles, and a moving group is left as it is. The duration equals
// the length, so three entries of 50 take 150 ms.
void PxToolPanelVertical::expandPanel(bool)
{
    auto *root = parentItem() ? qobject_cast<PxToolPanel *>(parentItem()->toGraphicsObject()) : nullptr;
    if (!parentItem())
        return;
    const int length = calculateLength();
    animation->setDuration(length);
    if (panelState() == 1) {
        if (root)
            root->setZValue(1.0);
        animation->stop();
        animation->setStartValue(length);
        animation->setEndValue(0);
        animation->start();
    }
    if (panelState() == 0) {
        // Lifts the whole row above rows that are merely open, which have z 2, so the entries are
        // drawn over them.
        if (root)
            root->setZValue(3.0);
        slideOrigin = pos();
        animation->stop();
        animation->setStartValue(0);
        animation->setEndValue(length);
        animation->start();
    }
}

void PxToolPanelVertical::onAnimationChanged(const QVariant &)
{
    const QList<QGraphicsItem *> children = childItems();
    const PxToolPanel *first = children.isEmpty()
        ? nullptr
        : qobject_cast<const PxToolPanelHorizontal *>(children.first()->toGraphicsObject());
    // Moving up by as much as the height grows keeps the bottom edge still. Groups from addGroup
    // have direction 3 and stay in place.
    if (direction == 2)
        setPos(slideOrigin.x(), slideOrigin.y() - slideW);
    QRectF r = panelRect;
    // Only the height changes. The row compares its slide with the summed widths of its buttons,
    // so a change in width here would alter the state the row reports.
    r.setHeight((first ? first->rect().height() : 0) + slideW);
    setRect(r);
    // With entries of 50 and slideW at 70, the first shows (50 <= 70) and the second stays hidden
    // (100 > 70).
    qreal sum = 0;
    for (int i = 1; i < children.size(); ++i) {
        auto *panel = qobject_cast<PxToolPanel *>(children.at(i)->toGraphicsObject());
        if (!panel)
            continue;
        sum += panel->rect().height();
        panel->setVisible(sum <= slideW);
    }
}

bool PxToolPanelVertical::parentIsMoving() const
{
    const auto *parentPanel = parentItem()
        ? qobject_cast<const PxToolPanelHorizontal *>(parentItem()->toGraphicsObject())
        : nullptr;
    return parentPanel && parentPanel->panelState() == 2;
}

void PxToolPanelVertical::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->save();
    // Indexed by buttonKind, so the order has to follow the kinds. A kind outside the tested range
    // draws no background.
    static const char *const kBackgrounds[] = {"back", "start", "end"};
    if (buttonKind >= CommandButton && buttonKind <= LockButton) {
        const QString key = QString::fromLatin1(kBackgrounds[buttonKind]);
        const QRectF source = backPixmap.isNull() ? QRectF(QPointF(0, 0), QSizeF(skins.value(key).size()))
                                                  : QRectF(0, 0, backPixmap.width(), backPixmap.height());
        drawSkinFull(painter, key, source);
    }
    const auto *parentPanel = parentItem()
        ? qobject_cast<const PxToolPanelHorizontal *>(parentItem()->toGraphicsObject())
        : nullptr;
    if (parentPanel)
        paintOnRootRow(painter, parentPanel);
    drawIcon(painter);
    painter->restore();
}

void PxToolPanelVertical::paintOnRootRow(QPainter *painter, const PxToolPanelHorizontal *parentPanel)
{
    const QRectF bounds = boundingRect();
    const bool parentIsRoot = !parentPanel->parentItem();
    if (parentIsRoot) {
        if (hovered && buttonKind == CommandButton)
            drawSkinFull(painter, QStringLiteral("back_hover"), QRectF(0, 0, 60, 50));
        if (hovered && buttonKind == PanelHead)
            drawSkinFull(painter, QStringLiteral("start_hover"), QRectF(0, 0, 60, 50));
        if (pressed && buttonKind == CommandButton)
            drawSkinFull(painter, QStringLiteral("back_press"), QRectF(0, 0, 60, 50));
        if (pressed && buttonKind == PanelHead)
            drawSkinFull(painter, QStringLiteral("start_press"), QRectF(0, 1, 60, 49));
        if (pressed && buttonKind == LockButton)
            drawSkinFull(painter, QStringLiteral("end"), QRectF(0, 0, 30, 50));
        if (buttonKind == PanelHead)
            drawSkin(painter, QStringLiteral("h_line_hover"), QRectF(0, 0, 59, 1),
                     QRectF(5, 0, bounds.width() - 10, 1));
    }
    if (buttonKind == LockButton) {
        const QPixmap lock = skinPixmap(parentPanel->pinned ? QStringLiteral("skins/locked.png")
                                                            : QStringLiteral("skins/unlocked.png"));
        if (!lock.isNull())
            painter->drawPixmap(QRectF(5, 5, 10, 15), lock, QRectF(0, 0, 10, 15));
        const QString tip = PxPanelTexts::translated(parentPanel->pinned ? QStringLiteral("Lock") : QStringLiteral("Unlock"));
        // Painting also keeps the tip in step with pinned; the comparison avoids setting the same
        // text at each repaint.
        if (toolTip() != tip)
            setToolTip(tip);
    }
    if (!parentIsRoot || (buttonKind != PanelHead && buttonKind != LockButton))
        drawSkin(painter, QStringLiteral("v_line"), QRectF(0, 0, 1, 38),
                 QRectF(bounds.width() - 1, 5, 1, bounds.height() - 10));
}

void PxToolPanelVertical::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() == Qt::RightButton || parentIsMoving()) {
        event->ignore();
        return;
    }
    auto *parentPanel = parentItem()
        ? qobject_cast<PxToolPanelHorizontal *>(parentItem()->toGraphicsObject())
        : nullptr;
    // The pin flips on press, and the lock is recognised by being the last child. Its release
    // returns early, so using the lock does not fold the row.
    if (parentPanel && parentPanel->childItems().last() == this) {
        parentPanel->pinned = !parentPanel->pinned;
        setToolTip(PxPanelTexts::translated(parentPanel->pinned ? QStringLiteral("Lock") : QStringLiteral("Unlock")));
    }
    pressed = true;
    update();
    event->accept();
}

void PxToolPanelVertical::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() == Qt::RightButton || buttonKind == LockButton)
        return;
    auto *parentPanel = parentItem()
        ? qobject_cast<PxToolPanelHorizontal *>(parentItem()->toGraphicsObject())
        : nullptr;
    if (parentPanel) {
        // Open or moving groups of this panel close (a release on an open group button closes it).
        const QList<QGraphicsItem *> siblings = parentPanel->childItems();
        for (QGraphicsItem *item : siblings) {
            auto *group = qobject_cast<PxToolPanelVertical *>(item->toGraphicsObject());
            if (group && !group->childItems().isEmpty() && group->panelState() != 0)
                group->expandPanel(true);
        }
        // A pinned row folds too when its head is released, since expandPanel ignores the pin. A
        // row that starts opening here still stands at 0, so the scan below counts it as closed
        // and leaves it alone.
        if (buttonKind == PanelHead)
            parentPanel->expandPanel(true);
        // Every other open panel of the scene folds, this one too unless it is pinned.
        const QList<PxToolPanelHorizontal *> open = openPanelsInScene();
        for (PxToolPanelHorizontal *panel : open) {
            if (!panel->pinned)
                panel->expandPanel(true);
            const QList<QGraphicsItem *> children = panel->childItems();
            for (QGraphicsItem *child : children) {
                auto *group = qobject_cast<PxToolPanelVertical *>(child->toGraphicsObject());
                if (group && !group->childItems().isEmpty() && group->panelState() != 0)
                    group->expandPanel(true);
            }
        }
    }
    // Slots connected directly run before the flags are cleared, so they must not delete this
    // button.
    emit OnButtonClick(buttonId);
    pressed = false;
    hovered = false;
    update();
}

void PxToolPanelVertical::hoverEnterEvent(QGraphicsSceneHoverEvent *)
{
    // Keeps buttons that appear under a still cursor during the slide from lighting up. Leaving is
    // handled even then, so a highlight can still clear.
    if (parentIsMoving())
        return;
    hovered = true;
    update();
}

void PxToolPanelVertical::hoverLeaveEvent(QGraphicsSceneHoverEvent *)
{
    hovered = false;
    update();
}
