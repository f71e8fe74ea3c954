#pragma once

#include <QGraphicsTextItem>
#include "pxprojectsmanagerlib_export.h"

class PxGraphicsTableItem;

// One rich-text cell of a table, a child item of the table; never shorter than its
// minimum height, which the table sets to the height of the cell's row.
class PXPROJECTSMANAGERLIB_EXPORT PxGraphicsTableCellItem : public QGraphicsTextItem
{
public:
    PxGraphicsTableCellItem(quint16 row, quint16 column, PxGraphicsTableItem *table);

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    bool contains(const QPointF &point) const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    virtual void setEditableMode(bool editable);

    // Raises the text width to the widest glyph of the fonts in use.
    void recalcMinWidth();
    bool isEditable() const;
    qreal minHeight() const;
    void setMinHeight(qreal height);
    quint16 rowPos() const;
    quint16 columnPos() const;
    quint16 rowLength() const;
    quint16 columnLength() const;

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;

private:
    bool m_editable = true;
    qreal m_minHeight = 0;
    quint16 m_rowPos;
    quint16 m_columnPos;
    quint16 m_rowLength = 1;
    quint16 m_columnLength = 1;
};
