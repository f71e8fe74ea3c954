#include "items/table/pxgraphicstablecellitem.h"

#include <QCursor>
#include <QPainterPath>
#include <QTextDocument>
#include "items/table/pxgraphicstableitem.h"
#include "items/text/pxtextmetrics.h"

PxGraphicsTableCellItem::PxGraphicsTableCellItem(quint16 row, quint16 column, PxGraphicsTableItem *table)
    : QGraphicsTextItem(table)
    , m_rowPos(row)
    , m_columnPos(column)
{
    setAcceptHoverEvents(true);
    setFlag(QGraphicsItem::ItemSendsGeometryChanges, true);
    setFlag(QGraphicsItem::ItemIsFocusable, true);
    setFlag(QGraphicsItem::ItemIsSelectable, false);
    setFlag(QGraphicsItem::ItemIsMovable, false);
    PxGraphicsTableCellItem::setEditableMode(true);
}

QRectF PxGraphicsTableCellItem::boundingRect() const
{
    const QSizeF text = document()->size();
    return QRectF(0, 0, text.width(), qMax(text.height(), m_minHeight));
}

QPainterPath PxGraphicsTableCellItem::shape() const
{
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

bool PxGraphicsTableCellItem::contains(const QPointF &point) const
{
    return boundingRect().contains(point);
}

void PxGraphicsTableCellItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    QGraphicsTextItem::paint(painter, option, widget);
}

void PxGraphicsTableCellItem::setEditableMode(bool editable)
{
    m_editable = editable;
    setTextInteractionFlags(editable ? Qt::TextEditorInteraction | Qt::LinksAccessibleByMouse
                                     : Qt::LinksAccessibleByMouse);
}

void PxGraphicsTableCellItem::recalcMinWidth()
{
    const qreal minimum = PxTextMetrics::minTextWidth(document());
    if (textWidth() < minimum)
        setTextWidth(minimum);
}

bool PxGraphicsTableCellItem::isEditable() const
{
    return m_editable;
}

qreal PxGraphicsTableCellItem::minHeight() const
{
    return m_minHeight;
}

void PxGraphicsTableCellItem::setMinHeight(qreal height)
{
    // The bounding rectangle depends on it; the scene's index must hear of the change.
    if (height != m_minHeight)
        prepareGeometryChange();
    m_minHeight = height;
}

quint16 PxGraphicsTableCellItem::rowPos() const
{
    return m_rowPos;
}

quint16 PxGraphicsTableCellItem::columnPos() const
{
    return m_columnPos;
}

quint16 PxGraphicsTableCellItem::rowLength() const
{
    return m_rowLength;
}

quint16 PxGraphicsTableCellItem::columnLength() const
{
    return m_columnLength;
}

void PxGraphicsTableCellItem::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    if (m_editable)
        setCursor(Qt::IBeamCursor);
    QGraphicsTextItem::hoverMoveEvent(event);
}
