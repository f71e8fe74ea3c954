/*
 * Keeps undo steps in a list, newest last, owning each from the moment toBury accepts it until
 * toRaise hands it back or the stack deletes it.
 */
#include "model/pxnecropolis.h"

#include <QDebug>
#include "model/pxprojectslog.h"
#include "model/pxtomb.h"
#include "model/pxtombsubstance.h"

// Capacity 0 means no limit: toBury then drops nothing.
PxNecropolis::PxNecropolis(quint16 capacity)
    : m_capacity(capacity)
{
}

PxNecropolis::~PxNecropolis()
{
    qDeleteAll(m_tombs);
    m_tombs.clear();
}

bool PxNecropolis::toBury(PxTomb *tomb)
{
    if (!tomb)
        return false;
    if (m_capacity != 0 && m_tombs.size() == m_capacity)
        delete m_tombs.takeFirst();
    const bool refused = repeatsNewest(tomb);
    if (!refused)
        m_tombs.append(tomb);
    qCDebug(pxProjects) << "Undo steps:" << m_tombs.size();
    return !refused;
}

// A step with several records is never merged, whichever side it is on. The window runs from the
// stored step, not from the last refused one: with a step stored at 10000, one at 15000 is refused
// and one at 15001 is kept, so a long burst leaves a step about every five seconds.
bool PxNecropolis::repeatsNewest(const PxTomb *tomb) const
{
    if (m_tombs.isEmpty())
        return false;
    const PxTomb *newest = m_tombs.last();
    if (!newest || newest->m_substances.size() != 1 || tomb->m_substances.size() != 1)
        return false;
    const PxTombSubstance *last = newest->m_substances.first();
    const PxTombSubstance *next = tomb->m_substances.first();
    return last->m_change == next->m_change && last->m_item == next->m_item
           && tomb->m_timestamp - newest->m_timestamp <= MergeWindowMs;
}

PxTomb *PxNecropolis::toRaise()
{
    qCDebug(pxProjects) << "Undo steps:" << m_tombs.size();
    if (m_tombs.isEmpty() || !m_tombs.last())
        return nullptr;
    return m_tombs.takeLast();
}

QList<QGraphicsItem *> PxNecropolis::deletedItemsInNecropolis() const
{
    QList<QGraphicsItem *> items;
    for (const PxTomb *tomb : m_tombs) {
        for (const PxTombSubstance *substance : tomb->m_substances) {
            QGraphicsItem *item = substance->item();
            if (substance->m_change == PxItemDeleted && item)
                items.append(item);
        }
    }
    return items;
}

int PxNecropolis::count() const
{
    return m_tombs.size();
}

bool PxNecropolis::isEmpty() const
{
    return m_tombs.isEmpty();
}

quint16 PxNecropolis::capacity() const
{
    return m_capacity;
}
