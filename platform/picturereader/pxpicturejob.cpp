#include "pxpicturejob.h"

#include <QBuffer>
#include <QMutex>
#include <QMutexLocker>
#include <QRunnable>
#include <QSvgRenderer>
#include <QThread>
#include <QThreadPool>
#include "pxdrawing.h"
#include "pxpicturedevice.h"

namespace {

// One thread: a second large picture waits for the first instead of doubling the memory.
class PictureThreads : public QThreadPool
{
public:
    PictureThreads() { setMaxThreadCount(1); }
};
Q_GLOBAL_STATIC(PictureThreads, pictureThreads)

// A renderer is deleted on its own thread: one never delivered stays on the picture thread.
void dropRenderer(QSvgRenderer *renderer)
{
    if (renderer->thread() == QThread::currentThread())
        delete renderer;
    else
        renderer->deleteLater();
}

} // namespace

// What the job and its work share: the stop flag the decoder reads, and the job while it
// still wants the result.
struct PxPictureJob::Shared
{
    QMutex mutex;
    PxPictureJob *job = nullptr;
    QAtomicInt stop;
};

PxPictureJob::PxPictureJob(QObject *parent)
    : QObject(parent)
    , m_shared(new Shared)
{
    m_shared->job = this;
}

PxPictureJob::~PxPictureJob()
{
    Shared *shared = m_shared.data();
    if (!shared)
        return;
    QMutexLocker lock(&shared->mutex);
    shared->job = nullptr;
    shared->stop.storeRelease(1);
}

PxPictureJob *PxPictureJob::decode(const QString &path, const QSize &size, QObject *parent, qint64 limit)
{
    auto *job = new PxPictureJob(parent);
    job->start([path, size, limit](const QAtomicInt *stop) {
        return Result{PxPictureReader::decode(path, QByteArray(), size, limit, stop), PxPictureReader::Plan(), {}};
    });
    return job;
}

PxPictureJob *PxPictureJob::decodeData(const QByteArray &bytes, const QSize &size, QObject *parent, qint64 limit)
{
    auto *job = new PxPictureJob(parent);
    job->start([bytes, size, limit](const QAtomicInt *stop) {
        return Result{PxPictureReader::decode(QString(), bytes, size, limit, stop), PxPictureReader::Plan(), {}};
    });
    return job;
}

PxPictureJob *PxPictureJob::check(const QString &path, QObject *parent)
{
    auto *job = new PxPictureJob(parent);
    job->start([path](const QAtomicInt *stop) { return Result{QImage(), PxPictureReader::check(path, stop), {}}; });
    return job;
}

PxPictureJob *PxPictureJob::loadDrawing(const QByteArray &bytes, const QString &origin, QObject *parent)
{
    auto *job = new PxPictureJob(parent);
    QThread *home = job->thread();
    job->start([bytes, origin, home](const QAtomicInt *stop) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        PxPictureDevice device(&buffer, stop); // the measure gives up once the job is abandoned
        QSharedPointer<QSvgRenderer> renderer(new QSvgRenderer, dropRenderer);
        if (!PxDrawing::load(renderer.data(), &device, origin) || stop->loadAcquire())
            renderer.reset();
        else
            renderer->moveToThread(home);
        return Result{QImage(), PxPictureReader::Plan(), renderer};
    });
    return job;
}

void PxPictureJob::start(const Work &work)
{
    const QSharedPointer<Shared> shared = m_shared;
    pictureThreads()->start(QRunnable::create([shared, work] {
        if (shared->stop.loadAcquire())
            return; // abandoned before it began
        const Result result = work(&shared->stop);
        QMutexLocker lock(&shared->mutex);
        if (!shared->job)
            return;
        // Queued to the job's own thread; dropped if the job goes before it is delivered.
        PxPictureJob *job = shared->job;
        QMetaObject::invokeMethod(job, [job, result] { job->deliver(result); }, Qt::QueuedConnection);
    }));
}

void PxPictureJob::deliver(const Result &result)
{
    m_image = result.image;
    m_plan = result.plan;
    m_drawing = result.drawing;
    m_finished = true;
    emit finished();
}
