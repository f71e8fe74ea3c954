#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include "pxinterfacelib_export.h"

class QGraphicsItem;
class QModelIndex;
class QTreeWidgetItem;
class PxGraphicsDocumentTreeItem;
class PxTreeWidget;

// The rows of a project tree by the element each shows, so that the row of one element
// is found without walking the tree. It follows the tree's own insertions and removals,
// whoever makes them; a row is known by the element it showed when it was inserted.
// An element's address alone does not name it: once the element is gone, a new one may
// be made at the same address. Each entry watches its element (a graphics object) and
// stops answering for it when it is gone.
// It also keeps which elements' rows were left expanded, so that a row made again for
// the same element (a refill, a page put back) opens as it was.
class PXINTERFACELIB_EXPORT PxTreeRowIndex : public QObject
{
    Q_OBJECT
public:
    explicit PxTreeRowIndex(PxTreeWidget *tree);

    // The row of the tree that shows element, or null; never the row of an element gone
    // since, whatever the address of element.
    PxGraphicsDocumentTreeItem *rowOf(const QGraphicsItem *element) const;
    // The row made for the element last known at this address, alive or gone: for a row
    // whose element was taken away, which may be on its way out of its destructor.
    PxGraphicsDocumentTreeItem *rowMadeFor(const QGraphicsItem *element) const;
    // True when row is the row of element in the sense of rowOf.
    bool shows(const QTreeWidgetItem *row, const QGraphicsItem *element) const;
    // Whether the row of element was expanded when last seen (the element still there).
    bool wasExpanded(const QGraphicsItem *element) const;
    // Rows known, for checks.
    int size() const { return m_rows.size(); }

private slots:
    void onRowsInserted(const QModelIndex &parent, int first, int last);
    void onRowsAboutToBeRemoved(const QModelIndex &parent, int first, int last);
    void onAboutToBeReset();
    void onExpanded(QTreeWidgetItem *row);
    void onCollapsed(QTreeWidgetItem *row);

private:
    // An element as the index holds it: its address and, when it is a graphics object,
    // a guard that empties when it is destroyed.
    struct Watched {
        PxGraphicsDocumentTreeItem *row = nullptr;
        QPointer<QObject> guard;
        bool guarded = false;
        bool alive() const { return !guarded || guard; }
    };
    static Watched watch(const QGraphicsItem *element);

    QTreeWidgetItem *childOf(const QModelIndex &parent, int row) const;
    // Adds the row and the rows below it.
    void add(QTreeWidgetItem *row);
    // Drops the row and the rows below it. A row is told gone from its base class's
    // destructor, when it is no longer a project row: it is known by its address alone.
    void drop(QTreeWidgetItem *row);
    void forgetGoneExpansions();

    PxTreeWidget *m_tree;
    QHash<const QGraphicsItem *, Watched> m_rows;
    QHash<const QTreeWidgetItem *, const QGraphicsItem *> m_elements; // of each row known
    QHash<const QGraphicsItem *, Watched> m_expanded;                 // rows left expanded
};
