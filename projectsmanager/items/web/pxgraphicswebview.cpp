/*
 * Routes mouse and hover events either to the web content or to the item that holds the view. The
 * choice is made anew for each event from m_editMode, which the item sets as a friend class, so a
 * gesture can begin with the item and end in the content.
 */
#include "items/web/pxgraphicswebview.h"

#include "items/web/pxgraphicswebitem.h"

PxGraphicsWebView::PxGraphicsWebView(QGraphicsItem *parent)
    : QGraphicsWebView(parent)
{
}

// Null when the view has no parent or one of another type; the handlers then drop the event.
PxGraphicsWebItem *PxGraphicsWebView::webItem() const
{
    return dynamic_cast<PxGraphicsWebItem *>(parentItem());
}

// Out of edit mode each event goes to the item's own handler (the same position, as the
// view sits untransformed at the item's origin); without an item it is dropped.
void PxGraphicsWebView::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    if (m_editMode)
        QGraphicsWebView::hoverMoveEvent(event);
    else if (PxGraphicsWebItem *item = webItem())
        item->hoverMoveEvent(event);
}

void PxGraphicsWebView::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    if (m_editMode)
        QGraphicsWebView::hoverLeaveEvent(event);
    else if (PxGraphicsWebItem *item = webItem())
        item->hoverLeaveEvent(event);
}

void PxGraphicsWebView::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (m_editMode)
        QGraphicsWebView::mousePressEvent(event);
    else if (PxGraphicsWebItem *item = webItem())
        item->mousePressEvent(event);
}

// The item's handler may turn edit mode on, in which case the release that follows this event
// already goes to the content.
void PxGraphicsWebView::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    if (m_editMode)
        QGraphicsWebView::mouseDoubleClickEvent(event);
    else if (PxGraphicsWebItem *item = webItem())
        item->mouseDoubleClickEvent(event);
}

void PxGraphicsWebView::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (m_editMode)
        QGraphicsWebView::mouseReleaseEvent(event);
    else if (PxGraphicsWebItem *item = webItem())
        item->mouseReleaseEvent(event);
}

void PxGraphicsWebView::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (m_editMode)
        QGraphicsWebView::mouseMoveEvent(event);
    else if (PxGraphicsWebItem *item = webItem())
        item->mouseMoveEvent(event);
}

void PxGraphicsWebView::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    // QGraphicsWebView has its own handlers for hover move and leave but none for enter, hence the
    // call to QGraphicsItem.
    if (m_editMode)
        QGraphicsItem::hoverEnterEvent(event);
    else if (PxGraphicsWebItem *item = webItem())
        item->hoverEnterEvent(event);
}
