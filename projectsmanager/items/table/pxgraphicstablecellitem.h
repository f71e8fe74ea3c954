#pragma once

#include <QGraphicsTextItem>
#include "pxprojectsmanagerlib_export.h"

class PxFaithfulText;
class PxGraphicsTableItem;

// One rich-text cell of a table, a child item of the table; never shorter than its
// minimum height, which the table sets to the height of the cell's row.
class PXPROJECTSMANAGERLIB_EXPORT PxGraphicsTableCellItem : public QGraphicsTextItem
{
public:
    // A deferred cell (one of a table read from a stored document) builds its text document
    // when first needed: shown in a scene, drawn with focus, or reached through the members
    // below. Until then it is an empty cell of its width, as a fresh one is.
    PxGraphicsTableCellItem(quint16 row, quint16 column, PxGraphicsTableItem *table, bool deferred = false);

    bool isDeferred() const { return m_deferred; }
    // Builds the text document of a deferred cell; nothing for any other.
    void build();
    // What a fresh, empty cell writes as its text.
    static QString freshHtml();

    // These stand for the text item's own, so a deferred cell is built before its document is used.
    QTextDocument *document() const;
    // The text as it is stored: the markup set, as it came, with what was edited since
    // written again as it shows (PxFaithfulText); a fresh cell's, Qt's writing of it.
    QString toHtml() const;
    // Shown as the text shape rule lets Qt lay it out (PxTextShape): a text beyond its
    // bounds is shown simplified and says so in its tool tip.
    void setHtml(const QString &html);
    qreal textWidth() const;
    void setTextWidth(qreal width);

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
    // Formatted text from outside goes in as PxLessonTexts shapes it, whichever way it comes.
    void keyPressEvent(QKeyEvent *event) override;
    void dropEvent(QGraphicsSceneDragDropEvent *event) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    // The cell's text document, showing pictures as its table's texts do; set before
    // anything else of the text is.
    void setUpDocument();

    PxGraphicsTableItem *m_table;
    PxFaithfulText *m_faithful = nullptr; // what is stored of the text
    bool m_deferred = false;
    qreal m_deferredWidth = -1;
    bool m_editable = true;
    qreal m_minHeight = 0;
    quint16 m_rowPos;
    quint16 m_columnPos;
    quint16 m_rowLength = 1;
    quint16 m_columnLength = 1;
};
