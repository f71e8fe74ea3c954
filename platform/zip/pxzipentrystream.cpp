/*
 * Reads one entry through libzip and compares the running byte count with the declared size after
 * each block. open() sets the result code, read() changes it on failure, and the caller looks at
 * result() to learn why a read returned -1.
 */
#include "pxzipentrystream.h"
#include "pxprojectsziplib.h"

#include <QDebug>
#include <zip.h>
#include "pxzipentryguard.h"
#include "pxziplogging.h"
#include "zipentrycheck.h"

PxZipEntryStream::~PxZipEntryStream()
{
    close();
}

bool PxZipEntryStream::open(zip_t *archive, quint64 index, quint64 size)
{
    // Lets one object be reused for several entries in turn.
    close();
    m_size = size;
    m_read = 0;
    m_data = archive ? zip_fopen_index(archive, index, 0) : nullptr;
    if (!m_data) {
        qCDebug(pxZip) << "entry: cannot open entry" << index << (archive ? zip_strerror(archive) : "");
        m_result = PxProjectsZipLib::ZipEntryFailed;
        return false;
    }
    m_result = PxProjectsZipLib::ZipOk;
    return true;
}

void PxZipEntryStream::close()
{
    if (m_data)
        zip_fclose(m_data);
    m_data = nullptr;
}

qint64 PxZipEntryStream::read(char *data, qint64 maxSize)
{
    // A failure is final: later reads return -1 until open() is called again.
    if (!m_data || m_result != PxProjectsZipLib::ZipOk)
        return -1;
    // This 0 does not mean the end of the entry, so callers must ask for at least one byte.
    if (maxSize <= 0)
        return 0;
    const quint64 wanted = ZipEntryCheck::nextRead(quint64(maxSize), m_read, m_size);
    const zip_int64_t got = zip_fread(m_data, data, wanted);
    if (got < 0)
        return fail(PxProjectsZipLib::ZipEntryFailed);
    m_read += quint64(got);
    ZipEntryCheck::countInflated(quint64(got));
    // got == 0 tells the check that the data ended, the moment at which a content shorter than
    // declared shows.
    const ZipEntryCheck::Verdict verdict = ZipEntryCheck::readVerdict(m_read, m_size, got == 0);
    if (verdict != ZipEntryCheck::Sound)
        return fail(PxZipEntryGuard::codeOf(verdict));
    return got;
}

qint64 PxZipEntryStream::fail(qint16 code)
{
    qCDebug(pxZip) << "entry: read failed at byte" << m_read << "of" << m_size << "declared, code" << code;
    m_result = code;
    return -1;
}
