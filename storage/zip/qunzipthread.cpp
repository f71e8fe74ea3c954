/*
 * Runs one extraction on its own thread, frees it, then stores the result under the job's lock.
 */
#include "qunzipthread.h"

#include <QMutexLocker>

#include "storagezip.h"
#include "zipoperations.h"
#include "zipstatisticsex.h"

qunzipThread::qunzipThread(ZIP_EXTRACTION* extraction, ZIP_STATISTICS_EX* job)
    : m_extraction(extraction), m_job(job)
{
}

qunzipThread::~qunzipThread()
{
    // Must come first, since run may still be using the tasks.
    wait();
    delete m_extraction;
}

void qunzipThread::run()
{
    const int result = ExtractTasks(m_extraction->tasks, m_extraction->entryAreaEnd, m_extraction->archive, m_job, 1);
    delete m_extraction;
    m_extraction = nullptr;
    QMutexLocker locker(m_job->lock);
    m_job->stats.unzipState = result;
}
