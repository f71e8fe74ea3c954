/*
 * Presents one archive entry as a read-only QIODevice. open() has a new PxZipEntryGuard open and
 * check the archive and find the entry, then starts a PxZipEntryStream on it, from which
 * readData() takes its bytes. m_result keeps the reason for a failure and outlasts close(), which
 * drops both helpers.
 */
#include "pxzipentrydevice.h"

#include <QDebug>
#include <QFileInfo>
#include "pxprojectsziplib.h"
#include "pxzipentryguard.h"
#include "pxzipentrystream.h"
#include "pxziplogging.h"

PxZipEntryDevice::PxZipEntryDevice(const QString &archive, const QString &entry, const QString &root)
    : m_archiveName(archive)
    , m_entryName(entry)
    , m_root(root)
{
}

PxZipEntryDevice::~PxZipEntryDevice()
{
    close();
}

bool PxZipEntryDevice::open(OpenMode mode)
{
    if (isOpen() || (mode & WriteOnly))
        return false;
    m_noSuchEntry = false;
    m_guard.reset(new PxZipEntryGuard(m_archiveName));
    m_result = m_guard->open();
    if (m_result == PxProjectsZipLib::ZipOk)
        m_result = m_guard->check(QFileInfo(m_root).absoluteFilePath());
    if (m_result != PxProjectsZipLib::ZipOk) {
        // The base device is not open yet, so this only drops the guard and leaves m_result for
        // the caller.
        close();
        return false;
    }
    const PxZipEntryGuard::Entry *entry = m_guard->find(m_entryName);
    m_noSuchEntry = !entry;
    m_stream.reset(new PxZipEntryStream);
    if (!entry || !m_stream->open(m_guard->archive(), entry->index, entry->size)) {
        qCDebug(pxZip) << "entry: cannot open" << m_entryName << "of" << m_archiveName;
        m_result = PxProjectsZipLib::ZipEntryFailed;
        close();
        return false;
    }
    // Without Unbuffered, QIODevice would read ahead into its own buffer and inflate more than the
    // caller asked for.
    return QIODevice::open(mode | Unbuffered);
}

void PxZipEntryDevice::close()
{
    if (isOpen())
        QIODevice::close();
    // The stream goes first, as it was opened on the archive the guard provides.
    m_stream.reset();
    m_guard.reset();
}

quint64 PxZipEntryDevice::bytesRead() const
{
    return m_stream ? m_stream->bytesRead() : 0;
}

qint64 PxZipEntryDevice::readData(char *data, qint64 maxSize)
{
    if (!m_stream)
        return -1;
    const qint64 read = m_stream->read(data, maxSize);
    if (read < 0) {
        qCDebug(pxZip) << "entry: cannot read" << m_entryName << "of" << m_archiveName;
        m_result = m_stream->result();
    }
    return read;
}

qint64 PxZipEntryDevice::writeData(const char *, qint64)
{
    return -1;
}
