#pragma once

#include <QGraphicsScene>
#include <QPolygonF>
#include "pxgraphicsrepresentlib_export.h"

// The editor's scene. It keeps the visible area its view last reported and
// tells of a mouse press on the page (not on a panel) through onMousePressed,
// so the window can fold its panels.
//
// It also owns mouse selection. Items take a press only once they are selected,
// so a left press that no item takes selects the selectable item under the
// pointer and is then delivered again, letting the item start a drag in the
// same gesture; a press that a non-selectable part of an item takes (a table
// cell, a text being edited) selects that part's owner. Ctrl or Shift adds to
// the selection; a press on an empty part of the page clears it.
//
// It keeps no spatial index of its items, so no item is ever found under a stale
// rectangle: an item deleted while it was out of the scene is never handed out again.
class PXGRAPHICSREPRESENTLIB_EXPORT PxGraphicsScene : public QGraphicsScene
{
    Q_OBJECT
public:
    explicit PxGraphicsScene(QObject *parent = nullptr);

    // The scene area the view last reported; empty before the first report.
    QPolygonF visibleArea() const;

    // The nearest selectable and enabled item at or above item; null when none.
    static QGraphicsItem *selectableOwner(QGraphicsItem *item);

public slots:
    void newRect(const QPolygonF &visibleArea);

signals:
    void onMousePressed();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    // The topmost item under the press, as the view that sent it shows the scene.
    QGraphicsItem *topItemAt(const QGraphicsSceneMouseEvent *event) const;
    void press(QGraphicsSceneMouseEvent *event);
    void deliver(QGraphicsSceneMouseEvent *event);
    void selectOnPress(QGraphicsSceneMouseEvent *event, QGraphicsItem *top);
    void select(QGraphicsItem *owner, bool additive, const QList<QGraphicsItem *> &before);

    QPolygonF m_visibleArea;
    // Added to the selection by a Ctrl or Shift press: the release must not take it
    // off again. Only compared with the scene's items, never used unchecked.
    QGraphicsItem *m_addedByPress = nullptr;
};
