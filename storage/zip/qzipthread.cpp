/*
 * Packs on its own thread and posts the result under the job's lock once the packing is freed.
 */
#include "qzipthread.h"

#include <QMutexLocker>

#include "storagezip.h"
#include "zipoperations.h"
#include "zipstatisticsex.h"

qzipThread::qzipThread(ZIP_PACKING* packing, int namePrefix, int flags, ZIP_STATISTICS_EX* job)
    : m_packing(packing), m_namePrefix(namePrefix), m_flags(flags), m_job(job)
{
}

qzipThread::~qzipThread()
{
    wait();
    // After run this pointer is null and the delete does nothing.
    delete m_packing;
}

void qzipThread::run()
{
    const int result = RunPacking(m_packing, m_namePrefix, m_flags, m_job, 1);
    delete m_packing;
    m_packing = nullptr;
    QMutexLocker locker(m_job->lock);
    m_job->stats.zipState = result;
}
