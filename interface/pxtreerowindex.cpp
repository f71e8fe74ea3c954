#include "pxtreerowindex.h"

#include "pxgraphicsdocumenttreeitem.h"
#include "pxtreewidget.h"

#include <QAbstractItemModel>
#include <QVector>

PxTreeRowIndex::PxTreeRowIndex(PxTreeWidget *tree)
    : QObject(tree)
    , m_tree(tree)
{
    QAbstractItemModel *model = tree->model();
    connect(model, &QAbstractItemModel::rowsInserted, this, &PxTreeRowIndex::onRowsInserted);
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, &PxTreeRowIndex::onRowsAboutToBeRemoved);
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &PxTreeRowIndex::onAboutToBeReset);
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        add(tree->topLevelItem(i));
}

PxGraphicsDocumentTreeItem *PxTreeRowIndex::rowOf(const QGraphicsItem *element) const
{
    if (!element)
        return nullptr;
    PxGraphicsDocumentTreeItem *row = m_rows.value(element);
    // A row whose element was changed after it was inserted shows another element now.
    return row && row->element == element ? row : nullptr;
}

QTreeWidgetItem *PxTreeRowIndex::childOf(const QModelIndex &parent, int row) const
{
    if (!parent.isValid())
        return m_tree->topLevelItem(row);
    QTreeWidgetItem *parentRow = m_tree->rowOfIndex(parent);
    return parentRow ? parentRow->child(row) : nullptr;
}

void PxTreeRowIndex::onRowsInserted(const QModelIndex &parent, int first, int last)
{
    for (int i = first; i <= last; ++i)
        add(childOf(parent, i));
}

void PxTreeRowIndex::onRowsAboutToBeRemoved(const QModelIndex &parent, int first, int last)
{
    for (int i = first; i <= last; ++i)
        drop(childOf(parent, i));
}

void PxTreeRowIndex::onAboutToBeReset()
{
    m_rows.clear();
    m_elements.clear();
}

void PxTreeRowIndex::add(QTreeWidgetItem *row)
{
    QVector<QTreeWidgetItem *> pending{row};
    while (!pending.isEmpty()) {
        QTreeWidgetItem *item = pending.takeLast();
        if (!item)
            continue;
        if (auto *shown = dynamic_cast<PxGraphicsDocumentTreeItem *>(item); shown && shown->element) {
            m_rows.insert(shown->element, shown);
            m_elements.insert(item, shown->element);
        }
        for (int i = 0; i < item->childCount(); ++i)
            pending.append(item->child(i));
    }
}

void PxTreeRowIndex::drop(QTreeWidgetItem *row)
{
    QVector<QTreeWidgetItem *> pending{row};
    while (!pending.isEmpty()) {
        QTreeWidgetItem *item = pending.takeLast();
        if (!item)
            continue;
        const auto known = m_elements.constFind(item);
        if (known != m_elements.constEnd()) {
            const auto shown = m_rows.constFind(*known);
            if (shown != m_rows.constEnd() && static_cast<QTreeWidgetItem *>(*shown) == item)
                m_rows.erase(shown);
            m_elements.erase(known);
        }
        for (int i = 0; i < item->childCount(); ++i)
            pending.append(item->child(i));
    }
}
