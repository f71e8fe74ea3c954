#include "model/pxpageelementframe.h"

#include <QGraphicsScene>
#include <QPainterPath>
#include "model/pxpageelement.h"

namespace {

// Above the page (and the items on it), below whatever lies above the page.
const qreal AbovePage = 0.5;

} // namespace

PxPageElementFrame::PxPageElementFrame(PxPageElement *owner)
    : m_owner(owner)
{
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    setFlag(QGraphicsItem::ItemIsSelectable, false);
    setFlag(QGraphicsItem::ItemIsFocusable, false);
    setVisible(false);
}

PxPageElementFrame::~PxPageElementFrame()
{
    // The scene deletes its top-level items in any order: the item must not delete this again.
    if (m_owner)
        m_owner->forgetFrame(this);
}

QRectF PxPageElementFrame::boundingRect() const
{
    return m_bounds;
}

QPainterPath PxPageElementFrame::shape() const
{
    return QPainterPath();
}

bool PxPageElementFrame::contains(const QPointF &) const
{
    return false;
}

void PxPageElementFrame::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!m_owner)
        return;
    // A change the item is not told of shows here first: the frame moves to the item and
    // is drawn there, not here.
    if (transform() != m_owner->sceneTransform() || m_bounds != m_owner->boundingRect()) {
        follow();
        update();
        return;
    }
    m_owner->paintFrame(painter);
}

void PxPageElementFrame::follow()
{
    QGraphicsScene *target = m_owner ? m_owner->scene() : nullptr;
    if (scene() != target) {
        if (scene())
            scene()->removeItem(this);
        if (target)
            target->addItem(this);
    }
    if (!m_owner)
        return;
    const QRectF bounds = m_owner->boundingRect();
    if (bounds != m_bounds) {
        prepareGeometryChange();
        m_bounds = bounds;
    }
    setTransform(m_owner->sceneTransform());
    setZValue(m_owner->topLevelItem()->zValue() + AbovePage);
    setVisible(target && m_owner->isVisible() && m_owner->wantsFrame());
}

void PxPageElementFrame::release()
{
    m_owner = nullptr;
}
