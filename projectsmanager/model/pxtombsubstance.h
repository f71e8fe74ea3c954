#pragma once

#include <QPointer>
#include <QVariant>
#include "model/pxmodeltypes.h"
#include "pxprojectsmanagerlib_export.h"

class QGraphicsItem;

// One undo record: an item, the kind of change and the value before it. The item and
// its parent are watched, so a record never hands out an item that was destroyed.
class PXPROJECTSMANAGERLIB_EXPORT PxTombSubstance
{
public:
    PxTombSubstance(QVariant oldValue, QGraphicsItem *item, PxNecropolisChanges change, bool owns,
                    QGraphicsItem *parent);
    virtual ~PxTombSubstance();

    // The item and its parent while they exist; null once destroyed.
    QGraphicsItem *item() const;
    QGraphicsItem *parentItem() const;
    // For a removed page: its position among its logic parent's children when recorded.
    int logicIndex() const;

    QVariant m_oldValue;
    QGraphicsItem *m_item;
    QGraphicsItem *m_parent;
    PxNecropolisChanges m_change;
    bool m_owns;

private:
    Q_DISABLE_COPY(PxTombSubstance)

    QPointer<QObject> m_itemGuard;
    QPointer<QObject> m_parentGuard;
    bool m_itemGuarded = false;
    bool m_parentGuarded = false;
    int m_logicIndex = -1;
};
