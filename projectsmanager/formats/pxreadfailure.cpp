/*
 * Keeps one reason text for each thread, so reads on different threads do not overwrite each
 * other's reason.
 */
#include "formats/pxreadfailure.h"

namespace {

QString &slot()
{
    static thread_local QString reason;
    return reason;
}

} // namespace

void PxReadFailure::clear()
{
    slot().clear();
}

void PxReadFailure::set(const QString &reason)
{
    slot() = reason;
}

QString PxReadFailure::reason()
{
    return slot();
}
