#include "pxgraphicsscene.h"

#include <QGraphicsItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QTransform>

namespace {

bool isAdditive(Qt::KeyboardModifiers modifiers)
{
    return modifiers & (Qt::ControlModifier | Qt::ShiftModifier);
}

} // namespace

PxGraphicsScene::PxGraphicsScene(QObject *parent)
    : QGraphicsScene(parent)
{
    // An index files an item under the bounds it last announced, and hands it out there
    // again after it was deleted if its bounds shrank unannounced. The scene shows one page
    // of some tens of items, which a walk over the items finds as fast.
    setItemIndexMethod(QGraphicsScene::NoIndex);
}

QPolygonF PxGraphicsScene::visibleArea() const
{
    return m_visibleArea;
}

void PxGraphicsScene::newRect(const QPolygonF &visibleArea)
{
    m_visibleArea = visibleArea;
}

QGraphicsItem *PxGraphicsScene::selectableOwner(QGraphicsItem *item)
{
    for (; item; item = item->parentItem()) {
        if ((item->flags() & QGraphicsItem::ItemIsSelectable) && item->isEnabled())
            return item;
    }
    return nullptr;
}

QGraphicsItem *PxGraphicsScene::topItemAt(const QGraphicsSceneMouseEvent *event) const
{
    QWidget *viewport = event->widget();
    auto *view = viewport ? qobject_cast<QGraphicsView *>(viewport->parentWidget()) : nullptr;
    return itemAt(event->scenePos(), view ? view->viewportTransform() : QTransform());
}

void PxGraphicsScene::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    press(event);
}

// A double click on an item the first click did not reach (or a lone one) selects as a press does.
void PxGraphicsScene::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    press(event);
}

void PxGraphicsScene::press(QGraphicsSceneMouseEvent *event)
{
    m_addedByPress = nullptr;
    // Tool panels and the project tree are panel items: a press on them is theirs
    // alone. Reporting it would fold the very panel whose button was pressed.
    QGraphicsItem *top = topItemAt(event);
    const bool onPanel = top && top->panel();
    if (onPanel || event->button() != Qt::LeftButton)
        deliver(event);
    else
        selectOnPress(event, top);
    if (!onPanel)
        emit onMousePressed();
}

void PxGraphicsScene::deliver(QGraphicsSceneMouseEvent *event)
{
    if (event->type() == QEvent::GraphicsSceneMouseDoubleClick)
        QGraphicsScene::mouseDoubleClickEvent(event);
    else
        QGraphicsScene::mousePressEvent(event);
}

void PxGraphicsScene::selectOnPress(QGraphicsSceneMouseEvent *event, QGraphicsItem *top)
{
    const QList<QGraphicsItem *> before = selectedItems();
    deliver(event);
    QGraphicsItem *owner = selectableOwner(top);
    if (!owner)
        return;
    const bool additive = isAdditive(event->modifiers());
    if (!event->isAccepted()) {
        // Nothing took the press (the scene has cleared the selection): select
        // the item and deliver the press again, now to a selected item.
        select(owner, additive, before);
        deliver(event);
        return;
    }
    // A selectable item that took the press keeps its own rules (a launcher's
    // button, a table border); a part of an item that took it selects its owner.
    QGraphicsItem *grabber = mouseGrabberItem();
    if (grabber && grabber != owner && !owner->isSelected() && !(grabber->flags() & QGraphicsItem::ItemIsSelectable))
        select(owner, additive, before);
}

void PxGraphicsScene::select(QGraphicsItem *owner, bool additive, const QList<QGraphicsItem *> &before)
{
    if (additive) {
        for (QGraphicsItem *item : before)
            item->setSelected(true);
        if (!owner->isSelected())
            m_addedByPress = owner;
    } else {
        clearSelection();
    }
    owner->setSelected(true);
}

void PxGraphicsScene::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // A selectable item toggles itself on a Ctrl release without movement and
    // otherwise keeps only itself selected; Shift adds as Ctrl does.
    QGraphicsItem *grabber = mouseGrabberItem();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (grabber && (grabber->flags() & QGraphicsItem::ItemIsSelectable) && (modifiers & Qt::ShiftModifier))
        event->setModifiers(modifiers | Qt::ControlModifier);
    QGraphicsScene::mouseReleaseEvent(event);
    event->setModifiers(modifiers);
    if (m_addedByPress && items().contains(m_addedByPress))
        m_addedByPress->setSelected(true);
    m_addedByPress = nullptr;
}
