#pragma once

#include <QHash>
#include <QObject>
#include "pxinterfacelib_export.h"

class QGraphicsItem;
class QModelIndex;
class QTreeWidgetItem;
class PxGraphicsDocumentTreeItem;
class PxTreeWidget;

// The rows of a project tree by the element each shows, so that the row of one element
// is found without walking the tree. It follows the tree's own insertions and removals,
// whoever makes them; a row is known by the element it showed when it was inserted.
class PXINTERFACELIB_EXPORT PxTreeRowIndex : public QObject
{
    Q_OBJECT
public:
    explicit PxTreeRowIndex(PxTreeWidget *tree);

    // The row of the tree that shows element, or null.
    PxGraphicsDocumentTreeItem *rowOf(const QGraphicsItem *element) const;
    // Rows known, for checks.
    int size() const { return m_rows.size(); }

private slots:
    void onRowsInserted(const QModelIndex &parent, int first, int last);
    void onRowsAboutToBeRemoved(const QModelIndex &parent, int first, int last);
    void onAboutToBeReset();

private:
    QTreeWidgetItem *childOf(const QModelIndex &parent, int row) const;
    // Adds the row and the rows below it.
    void add(QTreeWidgetItem *row);
    // Drops the row and the rows below it. A row is told gone from its base class's
    // destructor, when it is no longer a project row: it is known by its address alone.
    void drop(QTreeWidgetItem *row);

    PxTreeWidget *m_tree;
    QHash<const QGraphicsItem *, PxGraphicsDocumentTreeItem *> m_rows;
    QHash<const QTreeWidgetItem *, const QGraphicsItem *> m_elements; // of each row known
};
