/*
 * Keeps what is needed to take one change back, and watches the item and its parent so that
 * destroyed ones read as null. An owning record deletes its item when it goes.
 */
#include "model/pxtombsubstance.h"

#include <QDebug>
#include <QGraphicsObject>
#include "model/pxarchelement.h"
#include "model/pxprojectslog.h"

PxTombSubstance::PxTombSubstance(QVariant oldValue, QGraphicsItem *item, PxNecropolisChanges change,
                                 bool owns, QGraphicsItem *parent)
    : m_oldValue(oldValue)
    , m_item(item)
    , m_parent(parent)
    , m_change(change)
    , m_owns(owns)
{
    // Only a QGraphicsObject can be watched by a QPointer; for other items the flag stays false
    // and the raw pointer is returned unchecked.
    if (QGraphicsObject *object = item ? item->toGraphicsObject() : nullptr) {
        m_itemGuard = object;
        m_itemGuarded = true;
    }
    if (QGraphicsObject *object = parent ? parent->toGraphicsObject() : nullptr) {
        m_parentGuard = object;
        m_parentGuarded = true;
    }
    // A page is recorded before it leaves its logic parent; remember its place there.
    auto *page = dynamic_cast<PxArchElement *>(item);
    auto *logicParent = dynamic_cast<PxArchElement *>(parent);
    if (page && logicParent)
        m_logicIndex = logicParent->logicChilds().indexOf(page);
}

PxTombSubstance::~PxTombSubstance()
{
    if (!m_owns)
        return;
    qCDebug(pxProjects) << "Undo record destroys the item it owns";
    // item() is null if the item is already gone, so nothing is deleted twice.
    delete item();
}

QGraphicsItem *PxTombSubstance::item() const
{
    // The flag tells a cleared guard from one that was never set.
    return (m_itemGuarded && !m_itemGuard) ? nullptr : m_item;
}

QGraphicsItem *PxTombSubstance::parentItem() const
{
    return (m_parentGuarded && !m_parentGuard) ? nullptr : m_parent;
}

int PxTombSubstance::logicIndex() const
{
    return m_logicIndex;
}
