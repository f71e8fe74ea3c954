#pragma once

#include <QGraphicsProxyWidget>
#include <QPolygonF>
#include "pxinterfacelib_export.h"

class QPropertyAnimation;
class QPushButton;
class QToolButton;
class QWidget;
class PxGraphicsDocumentTreeItem;
class PxTreeWidget;

// The project-tree panel at the left edge of the visible scene area: a header
// of three buttons, the tree of documents and slides, and a strip on the right
// that opens and closes the panel.
class PXINTERFACELIB_EXPORT PxGraphicsDocumentTree : public QGraphicsProxyWidget
{
    Q_OBJECT
    Q_PROPERTY(qreal slidel READ slidel WRITE setSlidel)
public:
    enum { Type = QGraphicsItem::UserType + 105 };
    static constexpr int ClosedWidth = 40;
    static constexpr int OpenWidth = 240;

    PxGraphicsDocumentTree();

    int type() const override;
    qreal slidel() const;
    void setSlidel(qreal v);
    int panelState() const;
    void expandPanel(bool open);
    PxGraphicsDocumentTreeItem *findItemById(QGraphicsItem *element, PxGraphicsDocumentTreeItem *from);

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    PxTreeWidget *treeWidget;
    QPushButton *borderTreeButton;
    QWidget *container;
    QWidget *header;
    QToolButton *projectButton;
    QToolButton *slideButton;
    QToolButton *deleteButton;
    double slidelValue = 0;
    QPropertyAnimation *animation;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *e) override;
    void wheelEvent(QGraphicsSceneWheelEvent *e) override;

private slots:
    void onAnimationChanged(const QVariant &value);
    void onViewRectChange(const QPolygonF &pr);

private:
    QWidget *buildHeader();
    QWidget *buildStrip();
    void buildTree();
};
