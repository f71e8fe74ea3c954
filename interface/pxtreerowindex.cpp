/*
 * Mirrors a tree widget in three hashes: element to row, row to element, and elements left
 * expanded. The model's signals drive them: insertions go through add, removals through drop, and
 * both walk the whole subtree with their own stack. A lookup by element answers only when the row
 * found still holds that element, and rowOf also asks that the element is alive. The expansion
 * hash outlives the rows, so a refilled tree can ask it how a row was left.
 */
#include "pxtreerowindex.h"

#include "pxgraphicsdocumenttreeitem.h"
#include "pxtreewidget.h"

#include <QAbstractItemModel>
#include <QGraphicsObject>
#include <QVector>

PxTreeRowIndex::PxTreeRowIndex(PxTreeWidget *tree)
    : QObject(tree)
    , m_tree(tree)
{
    // The signals cover only what happens from here on, so rows already in the tree are added by
    // the loop below.
    QAbstractItemModel *model = tree->model();
    connect(model, &QAbstractItemModel::rowsInserted, this, &PxTreeRowIndex::onRowsInserted);
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, &PxTreeRowIndex::onRowsAboutToBeRemoved);
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &PxTreeRowIndex::onAboutToBeReset);
    connect(tree, &QTreeWidget::itemExpanded, this, &PxTreeRowIndex::onExpanded);
    connect(tree, &QTreeWidget::itemCollapsed, this, &PxTreeRowIndex::onCollapsed);
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        add(tree->topLevelItem(i));
}

PxTreeRowIndex::Watched PxTreeRowIndex::watch(const QGraphicsItem *element)
{
    Watched watched;
    // The cast drops const because the guard holds a pointer to a non-const QObject. An item that
    // is no graphics object gets no guard and counts as alive for good.
    if (QGraphicsObject *object = const_cast<QGraphicsItem *>(element)->toGraphicsObject()) {
        watched.guard = object;
        watched.guarded = true;
    }
    return watched;
}

PxGraphicsDocumentTreeItem *PxTreeRowIndex::rowOf(const QGraphicsItem *element) const
{
    PxGraphicsDocumentTreeItem *row = rowMadeFor(element);
    // The row test must come first: an unknown element yields a default Watched, which is
    // unguarded and so reports itself alive.
    return row && m_rows.value(element).alive() ? row : nullptr;
}

PxGraphicsDocumentTreeItem *PxTreeRowIndex::rowMadeFor(const QGraphicsItem *element) const
{
    if (!element)
        return nullptr;
    PxGraphicsDocumentTreeItem *row = m_rows.value(element).row;
    // A row whose element was changed after it was inserted shows another element now.
    return row && row->element == element ? row : nullptr;
}

bool PxTreeRowIndex::shows(const QTreeWidgetItem *row, const QGraphicsItem *element) const
{
    // Without the test of row, a null row would match an element that has no row, since both sides
    // would be null.
    return row && static_cast<const QTreeWidgetItem *>(rowOf(element)) == row;
}

bool PxTreeRowIndex::wasExpanded(const QGraphicsItem *element) const
{
    const auto found = m_expanded.constFind(element);
    return found != m_expanded.constEnd() && found->alive();
}

QTreeWidgetItem *PxTreeRowIndex::childOf(const QModelIndex &parent, int row) const
{
    // An invalid index stands for the invisible root, so its rows are the top-level items.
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
    // The signal comes before the removal, so the rows can still be reached through their parent.
    for (int i = first; i <= last; ++i)
        drop(childOf(parent, i));
}

void PxTreeRowIndex::onAboutToBeReset()
{
    m_rows.clear();
    m_elements.clear();
    // Expansions of living elements stay, for the rows that may be made again after the reset.
    forgetGoneExpansions();
}

void PxTreeRowIndex::onExpanded(QTreeWidgetItem *row)
{
    const auto *shown = dynamic_cast<PxGraphicsDocumentTreeItem *>(row);
    // A row whose element was changed since insertion, or that lost its entry to a later row,
    // records nothing.
    if (shown && shown->element && shows(shown, shown->element))
        m_expanded.insert(shown->element, watch(shown->element));
}

void PxTreeRowIndex::onCollapsed(QTreeWidgetItem *row)
{
    const auto *shown = dynamic_cast<PxGraphicsDocumentTreeItem *>(row);
    if (shown && shown->element && shows(shown, shown->element))
        m_expanded.remove(shown->element);
}

void PxTreeRowIndex::forgetGoneExpansions()
{
    for (auto it = m_expanded.begin(); it != m_expanded.end();)
        it = it->alive() ? std::next(it) : m_expanded.erase(it);
}

void PxTreeRowIndex::add(QTreeWidgetItem *row)
{
    QVector<QTreeWidgetItem *> pending{row};
    while (!pending.isEmpty()) {
        QTreeWidgetItem *item = pending.takeLast();
        if (!item)
            continue;
        if (auto *shown = dynamic_cast<PxGraphicsDocumentTreeItem *>(item); shown && shown->element) {
            Watched watched = watch(shown->element);
            watched.row = shown;
            // With two rows A and B for one element, B replaces A here, while m_elements keeps
            // both.
            m_rows.insert(shown->element, watched);
            m_elements.insert(item, shown->element);
            // An expansion kept for an element at this address that is gone is not this one's.
            if (const auto kept = m_expanded.constFind(shown->element); kept != m_expanded.constEnd() && !kept->alive())
                m_expanded.erase(kept);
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
            // Dropping A must not take away the entry that B holds by now, hence the comparison.
            if (shown != m_rows.constEnd() && static_cast<QTreeWidgetItem *>(shown->row) == item)
                m_rows.erase(shown);
            m_elements.erase(known);
        }
        for (int i = 0; i < item->childCount(); ++i)
            pending.append(item->child(i));
    }
}
