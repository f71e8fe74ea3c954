#pragma once

#include <QList>
#include <QRectF>
#include <QSharedPointer>
#include <QVector>
#include "model/pxpageelement.h"
#include "pxprojectsmanagerlib_export.h"

class PxGraphicsTableCellItem;
class PxTextPictures;

// A table on a page: a fixed grid of rich-text cells laid out in columns and rows, with
// grid lines between them; dragging the gap between cells resizes a column or a row.
class PXPROJECTSMANAGERLIB_EXPORT PxGraphicsTableItem : public PxPageElement
{
    Q_OBJECT
public:
    enum { Type = QGraphicsItem::UserType + 56 };

    // One cell as a stored document holds it: its text width, its least height and, unless
    // it is stored as a fresh cell writes itself, its text.
    struct StoredCell {
        qreal textWidth = 50;
        qreal minHeight = 20;
        QString html;
        bool hasText = false;
    };

    // deferredCells: the cells build their text documents when first needed (a stored table).
    PxGraphicsTableItem(quint16 columns, quint16 rows, QGraphicsItem *parent = nullptr, bool deferredCells = false);
    explicit PxGraphicsTableItem(QGraphicsItem *parent = nullptr);
    ~PxGraphicsTableItem() override;

    // A table is as large as its grid shows it: the size asked for is not taken, and the
    // size stored and exported is the grid's (getTableSize).
    void setSize(QSizeF size, Qt::AspectRatioMode mode) override;
    QRectF boundingRect() const override;
    PxPageElement *reconstruct(QString folder, QDomElement &element) override;
    virtual void a();
    void save(QString folder, QDomDocument &doc, QDomElement &parent) override;
    int type() const override;
    void setEditableMode(bool editable) override;

    uint getMaxRowHeight(quint16 row) const;
    uint getMaxColumnWidth(quint16 column) const;
    void repositionCells();
    void setRowSize(quint16 row, double height);
    void setColumnSize(quint16 column, double width);
    QSizeF getTableSize() const;
    void insertRow(quint16 row);
    void insertColumn(quint16 column, quint16 count);
    void setRect(const QRectF &rect);
    QRectF rect() const;

    quint16 columnCount() const;
    quint16 rowCount() const;
    // The cells of a stored table, in row-major order. A table with deferred cells keeps
    // them as its content for later (see PxPageElement::buildContent); any other takes them
    // in at once.
    void readCells(const QVector<StoredCell> &stored);
    // All cells in row-major order, those kept by readCells taken in: the one way to the cells.
    QList<PxGraphicsTableCellItem *> cells() const;
    PxGraphicsTableCellItem *cellAt(quint16 row, quint16 column) const;
    // Follows the text of a cell whose document has just been built.
    void watchCell(PxGraphicsTableCellItem *cell);
    // A cell's width or least height was set: the table's size follows its grid.
    void cellResized();
    // The pictures of all the cells' texts, within one bound for the whole table.
    QSharedPointer<PxTextPictures> textPictures();

public slots:
    void onCellsContentsChanged();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void buildDeferredContent() override;

private:
    void applyCells(const QVector<StoredCell> &stored);
    void createCells(quint16 columns, quint16 rows, bool deferred = false);
    // The cell whose column (isColumn) or row border lies under pos; null for none.
    PxGraphicsTableCellItem *borderAt(const QPointF &pos, bool *isColumn) const;
    // The size of the page element becomes the grid's.
    void followGrid();

    bool m_dragging = false;
    bool m_columnDrag = false;
    quint16 m_dragIndex = 0;
    quint16 m_columnCount = 1;
    quint16 m_rowCount = 1;
    QList<PxGraphicsTableCellItem *> m_cells; // made by createCells; read through cells()
    QRectF m_rect;
    QSharedPointer<PxTextPictures> m_textPictures;
    bool m_deferredCells = false;
    bool m_layingOut = false; // the cells are being placed: their sizes settle at the end
    QVector<StoredCell> m_unreadCells;
};
