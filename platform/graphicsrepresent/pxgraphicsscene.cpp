#include "pxgraphicsscene.h"

#include <QGraphicsItem>
#include <QGraphicsSceneMouseEvent>
#include <QTransform>

PxGraphicsScene::PxGraphicsScene(QObject *parent)
    : QGraphicsScene(parent)
{
}

QPolygonF PxGraphicsScene::visibleArea() const
{
    return m_visibleArea;
}

void PxGraphicsScene::newRect(const QPolygonF &visibleArea)
{
    m_visibleArea = visibleArea;
}

void PxGraphicsScene::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Tool panels and the project tree are panel items: a press on them is theirs
    // alone. Reporting it would fold the very panel whose button was pressed.
    const QGraphicsItem *top = itemAt(event->scenePos(), QTransform());
    const bool onPanel = top && top->panel();
    QGraphicsScene::mousePressEvent(event);
    if (!onPanel)
        emit onMousePressed();
}
