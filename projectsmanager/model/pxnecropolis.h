#pragma once

#include <QList>
#include <QtGlobal>
#include "pxprojectsmanagerlib_export.h"

class QGraphicsItem;
class PxTomb;

// A bounded undo stack of steps, oldest first. When full the oldest step is dropped; a
// one-record step repeating the newest one's change of the same item within the merge
// window is refused, so a burst of moves or resizes undoes as one step.
class PXPROJECTSMANAGERLIB_EXPORT PxNecropolis
{
public:
    static const qint64 MergeWindowMs = 5000;

    explicit PxNecropolis(quint16 capacity);
    ~PxNecropolis();

    // True when stored (the stack owns it); false when refused (the caller still owns it).
    bool toBury(PxTomb *tomb);
    // The newest step, handed back to the caller; null when empty.
    PxTomb *toRaise();
    // Items of the deletion records still held, oldest step first.
    QList<QGraphicsItem *> deletedItemsInNecropolis() const;

    int count() const;
    bool isEmpty() const;
    quint16 capacity() const;

private:
    Q_DISABLE_COPY(PxNecropolis)

    bool repeatsNewest(const PxTomb *tomb) const;

    QList<PxTomb *> m_tombs;
    quint16 m_capacity;
};
