#pragma once

#include <QGraphicsItem>
#include <QHash>
#include <QPointer>
#include <QVector>

#include "pxarchelement.h"

// What changed in the open documents since the project tree last showed them: logic
// children added to or taken from an element (or documents opened or closed), and
// elements whose row text or style may be out of date. The tree takes them where it
// would otherwise be filled again, and so touches only the rows that changed.
class PxProjectTreeChanges
{
public:
    struct ChildChange {
        QPointer<PxArchElement> parent; // null once gone, or for the list of documents
        QPointer<PxArchElement> child;  // null once gone
        const QGraphicsItem *childKey;  // the child as the rows name it; never followed
        bool topLevel;                  // the list of open documents changed
        bool added;
    };

    void noteChild(PxArchElement *parent, PxArchElement *child, bool added);
    void noteRow(PxArchElement *element);
    QVector<ChildChange> takeChildChanges();
    QVector<QPointer<PxArchElement>> takeRowChanges();
    // The tree was filled anew from the documents: nothing is left to show.
    void clear();

private:
    QVector<ChildChange> m_children;
    QHash<const QGraphicsItem *, QPointer<PxArchElement>> m_rows;
};
