#include "pxtreewidget.h"

#include "pxgraphicsdocumenttreeitem.h"

#include <QMouseEvent>

PxTreeWidget::PxTreeWidget(QWidget *parent)
    : QTreeWidget(parent)
{
}

void PxTreeWidget::mousePressEvent(QMouseEvent *e)
{
    const auto *row = dynamic_cast<const PxGraphicsDocumentTreeItem *>(itemAt(e->pos()));
    if (row && !row->isActive())
        return;
    QTreeView::mousePressEvent(e);
}
