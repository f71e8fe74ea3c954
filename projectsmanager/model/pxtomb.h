#pragma once

#include <QList>
#include <QtGlobal>
#include "pxprojectsmanagerlib_export.h"

class PxTombSubstance;

// One undoable step: a time stamp (milliseconds since the epoch) and its records, owned.
class PXPROJECTSMANAGERLIB_EXPORT PxTomb
{
public:
    using TimeSource = qint64 (*)();

    PxTomb();
    virtual ~PxTomb();

    // Appends a record and takes it over; null is ignored.
    void toPlace(PxTombSubstance *substance);

    // The clock that stamps new steps; tests replace it, null restores the system clock.
    static void setTimeSource(TimeSource source);
    static qint64 currentTime();

    qint64 m_timestamp;
    QList<PxTombSubstance *> m_substances;

private:
    Q_DISABLE_COPY(PxTomb)
};
