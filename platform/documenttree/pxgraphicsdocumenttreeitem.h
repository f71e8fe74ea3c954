#pragma once

#include <QList>
#include <QString>
#include <QTreeWidgetItem>
#include <QtGlobal>

#include <utility>

class QGraphicsItem;

// One row of the project tree: a document (kind 5001) or a slide (kind 5002).
// The scene tool panels fill the tree and the scenario dialogs copy it, without
// either library linking the other: the class lives wholly in this header, and
// its type information is shared so a cast works on rows made by either library.
class Q_DECL_EXPORT PxGraphicsDocumentTreeItem : public QTreeWidgetItem
{
public:
    enum Kind { DocumentRow = 5001, SlideRow = 5002 };

    explicit PxGraphicsDocumentTreeItem(int rowKind)
        : QTreeWidgetItem(0)
        , kind(rowKind)
    {
    }

    // Inert rows take no selection and no clicks.
    void setNotActive(bool notActive)
    {
        active = !notActive;
        setFlags(notActive ? Qt::ItemFlags()
                           : Qt::ItemIsSelectable | Qt::ItemIsDragEnabled
                                 | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    }

    bool isActive() const { return active; }

    // A copy of this row and of its descendant rows of this class (rows of any
    // other class are left out with their subtrees), children in source order.
    // The copy belongs to no tree widget; the caller owns it.
    QTreeWidgetItem *clone() const override
    {
        PxGraphicsDocumentTreeItem *root = copyRow(this);
        // Breadth first through a queue, so every copy's children are appended in order.
        QList<std::pair<const PxGraphicsDocumentTreeItem *, PxGraphicsDocumentTreeItem *>> queue;
        queue.append({this, root});
        while (!queue.isEmpty()) {
            const auto [source, copy] = queue.takeFirst();
            for (int i = 0; i < source->childCount(); ++i) {
                const auto *child = dynamic_cast<const PxGraphicsDocumentTreeItem *>(source->child(i));
                if (!child)
                    continue;
                PxGraphicsDocumentTreeItem *childCopy = copyRow(child);
                copy->addChild(childCopy);
                queue.append({child, childCopy});
            }
        }
        return root;
    }

    QGraphicsItem *element = nullptr; // the document or page the row shows; not owned
    QString elementId;                // that element's unique identifier
    int kind;
    bool active = true;

private:
    // The row alone: column data, type and flags as QTreeWidgetItem copies
    // them (children are not copied), plus the members of this class.
    static PxGraphicsDocumentTreeItem *copyRow(const PxGraphicsDocumentTreeItem *source)
    {
        auto *copy = new PxGraphicsDocumentTreeItem(source->kind);
        static_cast<QTreeWidgetItem &>(*copy) = *source;
        copy->setFlags(source->flags());
        copy->element = source->element;
        copy->elementId = source->elementId;
        copy->active = source->active;
        return copy;
    }
};
