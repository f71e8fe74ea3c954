/*
 * Stamps an undo step with the current time when it is built and deletes its records with itself.
 */
#include "model/pxtomb.h"

#include <QDateTime>
#include "model/pxtombsubstance.h"

namespace {
// Shared by all steps; null means the system clock.
PxTomb::TimeSource timeSource = nullptr;
}

PxTomb::PxTomb()
    : m_timestamp(currentTime())
{
}

PxTomb::~PxTomb()
{
    // A record that owns its item deletes that too.
    qDeleteAll(m_substances);
    m_substances.clear();
}

void PxTomb::toPlace(PxTombSubstance *substance)
{
    if (substance)
        m_substances.append(substance);
}

void PxTomb::setTimeSource(TimeSource source)
{
    timeSource = source;
}

qint64 PxTomb::currentTime()
{
    return timeSource ? timeSource() : QDateTime::currentMSecsSinceEpoch();
}
