#include "pxtreewidget.h"

#include "pxgraphicsdocumenttreeitem.h"

#include <QMouseEvent>

PxTreeWidget::PxTreeWidget(QWidget *parent)
    : QTreeWidget(parent)
{
}

// The tree has no commands of its own for a right or middle click: such a press
// leaves the selection and the page on show as they are.
bool PxTreeWidget::choosesRow(const QMouseEvent *e) const
{
    if (e->button() != Qt::LeftButton)
        return false;
    const auto *row = dynamic_cast<const PxGraphicsDocumentTreeItem *>(itemAt(e->pos()));
    return !row || row->isActive();
}

void PxTreeWidget::mousePressEvent(QMouseEvent *e)
{
    if (!choosesRow(e)) {
        e->accept();
        return;
    }
    QTreeView::mousePressEvent(e);
}

void PxTreeWidget::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (!choosesRow(e)) {
        e->accept();
        return;
    }
    QTreeView::mouseDoubleClickEvent(e);
}

QItemSelectionModel::SelectionFlags PxTreeWidget::selectionCommand(const QModelIndex &index,
                                                                   const QEvent *event) const
{
    if (event && event->type() == QEvent::MouseMove)
        return QItemSelectionModel::NoUpdate;
    return QTreeWidget::selectionCommand(index, event);
}
