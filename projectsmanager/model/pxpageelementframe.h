#pragma once

#include <QGraphicsItem>
#include <QRectF>

class PxPageElement;

// The selection frames and resize handles of a page item, drawn by an item of their own.
// An item's opacity and graphics effect (a shadow, a blur) apply to all it draws and to its
// children, so the frames stand apart from the item: a top-level item of the item's scene
// with the item's scene transform, just above the item's page and below the panels. The
// mouse never meets it; it lives as long as its item and leaves the scene with it.
class PxPageElementFrame : public QGraphicsItem
{
public:
    explicit PxPageElementFrame(PxPageElement *owner);
    ~PxPageElementFrame() override;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    bool contains(const QPointF &point) const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // Takes the item's scene, place, turn, bounds and visibility; changes only what differs.
    void follow();
    // The item is going: nothing is drawn for it any more.
    void release();

private:
    PxPageElement *m_owner;
    QRectF m_bounds;
};
