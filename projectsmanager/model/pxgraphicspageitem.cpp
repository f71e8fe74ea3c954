#include "pxgraphicspageitem.h"

#include <QPainter>
#include "pxprojectsmanager.h"

PxGraphicsPageItem::PxGraphicsPageItem(PxProjectsManager *manager)
    : PxArchElement(manager)
    , m_pageName(QLatin1String(""))
{
    setFlag(QGraphicsItem::ItemIsSelectable, false);
    setFlag(QGraphicsItem::ItemIsFocusable, false);
    setFlag(QGraphicsItem::ItemIsMovable, false);
}

PxGraphicsPageItem::~PxGraphicsPageItem()
{
    stopAllActivities();
    if (manager() && manager()->currentElement() == this)
        manager()->setCurrentElement(nullptr);
}

QRectF PxGraphicsPageItem::boundingRect() const
{
    const QRectF r = rect();
    return QRectF(r.x() - 0.5, r.y() - 0.5, r.width() + 1, r.height() + 1);
}

void PxGraphicsPageItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    QBrush brush = painter->brush();
    brush.setColor(Qt::white);
    brush.setStyle(Qt::SolidPattern);
    painter->setBrush(brush);
    painter->drawRoundedRect(boundingRect(), 2.0, 2.0, Qt::AbsoluteSize);
}

void PxGraphicsPageItem::reconstruct(QString, QDomElement &)
{
}

int PxGraphicsPageItem::type() const
{
    return Type;
}

QString PxGraphicsPageItem::name() const
{
    return m_pageName;
}

void PxGraphicsPageItem::setName(QString name)
{
    m_pageName = name;
    emit itemAction(this, PxPageNameChanged);
}

void PxGraphicsPageItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsObject::mousePressEvent(event);
}
