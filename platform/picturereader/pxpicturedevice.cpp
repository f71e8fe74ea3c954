/*
 * Passes reads, seeks and size queries through to a source device, and fails a read when the stop
 * flag is set.
 */
#include "pxpicturedevice.h"

PxPictureDevice::PxPictureDevice(QIODevice *source, const QAtomicInt *stop)
    : m_source(source)
    , m_stop(stop)
{
    // Unbuffered: every read, and every position, is the source's own.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

bool PxPictureDevice::isSequential() const
{
    return m_source->isSequential();
}

bool PxPictureDevice::seek(qint64 pos)
{
    // Both positions must move together; when the base class refuses the move, the source is left
    // where it was.
    return QIODevice::seek(pos) && m_source->seek(pos);
}

qint64 PxPictureDevice::size() const
{
    return m_source->size();
}

qint64 PxPictureDevice::readData(char *data, qint64 maxSize)
{
    if (m_stop && m_stop->loadAcquire())
        return -1;
    return m_source->read(data, maxSize);
}

qint64 PxPictureDevice::writeData(const char *, qint64)
{
    return -1;
}
