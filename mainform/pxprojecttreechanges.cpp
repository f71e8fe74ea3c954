/*
 * Queues document changes until the tree takes them, which empties the queue. Child changes keep
 * their order; row changes are held once per element, in no set order.
 */
#include "pxprojecttreechanges.h"

void PxProjectTreeChanges::noteChild(PxArchElement *parent, PxArchElement *child, bool added)
{
    // A child taken away may be on its way out of its destructor: it is only named.
    m_children.append({QPointer<PxArchElement>(parent), added ? QPointer<PxArchElement>(child) : nullptr,
                       static_cast<const QGraphicsItem *>(child), parent == nullptr, added});
}

void PxProjectTreeChanges::noteRow(PxArchElement *element)
{
    // Keyed by address, so a repeated note replaces the earlier one.
    if (element)
        m_rows.insert(element, element);
}

QVector<PxProjectTreeChanges::ChildChange> PxProjectTreeChanges::takeChildChanges()
{
    QVector<ChildChange> taken;
    taken.swap(m_children);
    return taken;
}

QVector<QPointer<PxArchElement>> PxProjectTreeChanges::takeRowChanges()
{
    QVector<QPointer<PxArchElement>> taken;
    taken.reserve(m_rows.size());
    // An element destroyed since its note comes out as a null pointer.
    for (const QPointer<PxArchElement> &element : qAsConst(m_rows))
        taken.append(element);
    m_rows.clear();
    return taken;
}

void PxProjectTreeChanges::clear()
{
    m_children.clear();
    m_rows.clear();
}
