/*
 * Runs packings and extractions on worker threads and keeps a table of job records that callers
 * reach by id. A worker reports each file through ReportFile, which updates the statistics under
 * the job's lock; GetProgress_zip copies them under the same lock. The table itself has no lock,
 * so starting, polling and ending jobs must stay on one thread. Cancelling only sets a flag that
 * the next ReportFile returns. Finished records are freed by End_zip or, when idle, by the next
 * createJob.
 */
#include "zipjobs.h"

#include <QMutexLocker>
#include <cmath>
#include <cstring>

#include "pathutils.h"
#include "qunzipthread.h"
#include "qzipthread.h"
#include "wstring.h"
#include "wstrings.h"
#include "storagezip.h"
#include "zipoperations.h"
#include "zipstatisticsex.h"

namespace {

// The job table belongs to the thread that starts jobs; workers never touch it.
PtrArray<ZIP_STATISTICS_EX>* g_jobs = nullptr;
int g_idleMs = 10000;

// Both words start as ZIP_RUNNING and a job has one worker, so the first word to change ends the
// job.
bool isRunning(const ZIP_STATISTICS_EX* job)
{
    return job->stats.zipState == ZIP_RUNNING && job->stats.unzipState == ZIP_RUNNING;
}

// Takes the lock itself: calling it with job->lock held would deadlock, as the mutex is not
// recursive.
bool runningLocked(ZIP_STATISTICS_EX* job)
{
    QMutexLocker locker(job->lock);
    return isRunning(job);
}

bool isJobIdle(ZIP_STATISTICS_EX* job)
{
    QMutexLocker locker(job->lock);
    // elapsedMs is the timer's value at the last report, so the difference is the time since then.
    // Last report at 4000 and now 15000 gives 11000, above the default 10000. An ended job does
    // not wait.
    return !isRunning(job) && (job->ended || job->timer->elapsed() - job->stats.elapsedMs > g_idleMs);
}

void destroyJob(ZIP_STATISTICS_EX* job)
{
    // The worker may still be releasing the lock after storing its result.
    if (job->zipThread)
        job->zipThread->wait();
    if (job->unzipThread)
        job->unzipThread->wait();
    delete job->zipThread;
    delete job->unzipThread;
    delete job->failed;
    delete job->lock;
    delete job->timer;
    // Pairs with the calloc in createJob; no destructor runs, hence the single deletes above.
    std::free(job);
}

int findIndex(int id)
{
    if (!g_jobs)
        return -1;
    for (int i = 0; i < int(g_jobs->count); ++i)
        if ((*g_jobs)[i]->id == id)
            return i;
    return -1;
}

ZIP_STATISTICS_EX* findJob(int id)
{
    const int i = findIndex(id);
    return i < 0 ? nullptr : (*g_jobs)[i];
}

void removeAt(int i)
{
    // Fetched before iDelete, after which slot i no longer holds this job.
    ZIP_STATISTICS_EX* job = (*g_jobs)[i];
    g_jobs->iDelete(i, 1);
    destroyJob(job);
}

ZIP_STATISTICS_EX* createJob()
{
    if (!g_jobs) // records are freed by destroyJob, not by the table
        g_jobs = new PtrArray<ZIP_STATISTICS_EX>(5, 1, 0);
    // The id is chosen before the purge, so a job freed below does not pass its id straight to the
    // new one: with idle jobs 1 and 2 the new job is 3.
    int id = 1;
    for (int i = 0; i < int(g_jobs->count); ++i)
        id = std::max(id, (*g_jobs)[i]->id + 1);
    // Runs backwards so that a removal does not shift entries still to be visited.
    for (int i = int(g_jobs->count) - 1; i >= 0; --i)
        if (isJobIdle((*g_jobs)[i]))
            removeAt(i);
    // Zeroed memory is the start state: no threads, no failed list, counters at 0, cancel and
    // ended off.
    auto* job = static_cast<ZIP_STATISTICS_EX*>(std::calloc(1, sizeof(ZIP_STATISTICS_EX)));
    job->id = id;
    job->lock = new QMutex;
    job->timer = new QElapsedTimer;
    job->timer->start();
    job->stats.zipState = job->stats.unzipState = ZIP_RUNNING;
    g_jobs->iAppend(&job, 1);
    return job;
}

QString qstringOf(QChar const* s)
{
    return s ? QString::fromUtf16(reinterpret_cast<const char16_t*>(s)) : QString();
}

} // namespace

int StartPackingJob(ZIP_PACKING* packing, int namePrefix, int flags, int* jobId)
{
    ZIP_STATISTICS_EX* job = createJob();
    job->namePrefix = (flags & ZIP_WRITE_BASE_NAMES) ? 0 : namePrefix;
    job->stats.filesTotal = int(packing->tasks->count);
    job->stats.bytesTotal = packing->totalBytes;
    job->zipThread = new qzipThread(packing, namePrefix, flags, job);
    if (jobId)
        *jobId = job->id;
    // Started last, so the totals, the prefix and the caller's id are written before the worker
    // can use the job.
    job->zipThread->start(QThread::InheritPriority);
    return ZIP_OK;
}

int StartExtractionJob(ZIP_EXTRACTION* extraction, int namePrefix, int* jobId)
{
    ZIP_STATISTICS_EX* job = createJob();
    job->namePrefix = namePrefix;
    job->stats.filesTotal = int(extraction->tasks->count);
    job->stats.bytesTotal = extraction->totalBytes;
    job->unzipThread = new qunzipThread(extraction, job);
    if (jobId)
        *jobId = job->id;
    job->unzipThread->start(QThread::InheritPriority);
    return ZIP_OK;
}

int ReportFile(ZIP_STATISTICS_EX* job, const char16_t* path, unsigned int produced, unsigned int length,
               bool success)
{
    const int total = PathLength(path);
    // Clamped to the path's length, so a prefix that is too long shows an empty name.
    const char16_t* display = path + std::min(std::max(job->namePrefix, 0), total);
    QMutexLocker locker(job->lock);
    ZIP_STATISTICS& s = job->stats;
    if (success) {
        s.filesDone += 1;
        s.bytesIn += double(length);
        s.bytesOut += double(produced);
    } else {
        s.filesFailed += 1;
        if (!job->failed)
            job->failed = new QStringList;
        job->failed->append(QString::fromUtf16(display));
    }
    const int n = PathLength(display);
    // Keeps the end of a long name: of 130 units, those from 30 on. The copy counts bytes, hence
    // the factor 2.
    const char16_t* tail = n > 100 ? display + (n - 100) : display;
    std::memcpy(s.currentName, tail, size_t(std::min(n, 100)) * 2);
    s.currentName[std::min(n, 100)] = 0;
    // Also the moment from which isJobIdle measures. The speed is in kilobits per second:
    // 1,000,000 bytes in 2000 ms give 4000.
    s.elapsedMs = int(job->timer->elapsed());
    // Within the first millisecond there is no rate yet.
    s.speed = s.elapsedMs > 0 ? int(std::lround(8.0 * s.bytesIn / s.elapsedMs)) : 0;
    return job->cancel;
}

int Launch_zip(QChar const* folder, QChar const* archive, int namesRelativeToFolder, int* jobId)
{
    if (jobId)
        *jobId = 0;
    const QString f = qstringOf(folder);
    const QString a = qstringOf(archive);
    return PackFolder(UnitsOf(f), UnitsOf(a), namesRelativeToFolder, 1, jobId);
}

int Launch_zipfilelist(QStringList const* files, QChar const* archive, int* jobId)
{
    if (jobId)
        *jobId = 0;
    const QString a = qstringOf(archive);
    return PackFileList(files, UnitsOf(a), 1, jobId);
}

int Launch_unzip(QChar const* archive, QChar const* folder, int* jobId)
{
    if (jobId)
        *jobId = 0;
    const QString a = qstringOf(archive);
    const QString f = qstringOf(folder);
    return UnpackArchive(UnitsOf(a), UnitsOf(f), 1, jobId);
}

int GetProgress_zip(int id, ZIP_STATISTICS* out)
{
    ZIP_STATISTICS_EX* job = findJob(id);
    if (!job)
        return 0;
    QMutexLocker locker(job->lock);
    if (out)
        *out = job->stats;
    // A job's end is its state word: after a cancel or with the archive
    // still being written the counters alone would mislead a polling caller.
    return isRunning(job) ? 1 : 0;
}

void Cancel_zip(int id)
{
    if (ZIP_STATISTICS_EX* job = findJob(id)) {
        QMutexLocker locker(job->lock);
        job->cancel = 1;
    }
}

QStringList* GetListOfFailed_zip(int id)
{
    ZIP_STATISTICS_EX* job = findJob(id);
    if (!job)
        return nullptr;
    QMutexLocker locker(job->lock);
    // Clearing the pointer hands the list over; ReportFile starts a new one, so a second call
    // returns only later failures.
    QStringList* list = job->failed;
    job->failed = nullptr;
    return list;
}

void WGetListOfFailed_zip(int id, PtrArray<WString>* out)
{
    ZIP_STATISTICS_EX* job = findJob(id);
    if (!job || !out)
        return;
    // The job keeps its list here, so a later call gives these names again, unless
    // GetListOfFailed_zip took them.
    QMutexLocker locker(job->lock);
    if (job->failed)
        WListByQList(out, job->failed);
}

void End_zip(int id)
{
    const int i = findIndex(id);
    if (i < 0)
        return;
    ZIP_STATISTICS_EX* job = (*g_jobs)[i];
    // The lock is released again before removeAt, which deletes the mutex along with the job.
    if (!runningLocked(job)) {
        removeAt(i);
        return;
    }
    QMutexLocker locker(job->lock);
    // Should the worker finish just before this, the mark still lets the next createJob free the
    // job without the idle wait.
    job->ended = 1;
}

int IsThereAnyBusy_zip()
{
    if (!g_jobs)
        return 0;
    for (int i = 0; i < int(g_jobs->count); ++i)
        if (runningLocked((*g_jobs)[i]))
            return 1;
    return 0;
}

void SetZipJobIdleMs(int ms)
{
    // Applies to jobs already in the table too, from the next createJob on.
    g_idleMs = ms;
}
