#include "pxzipentrystream.h"
#include "pxprojectsziplib.h"

#include <QDebug>
#include <atomic>
#include <zip.h>
#include "pxziplogging.h"

namespace {
std::atomic<quint64> inflatedBytes(0);
}

quint64 PxZipEntryStream::totalRead()
{
    return inflatedBytes.load();
}

PxZipEntryStream::~PxZipEntryStream()
{
    close();
}

bool PxZipEntryStream::open(zip_t *archive, quint64 index, quint64 size)
{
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
    if (!m_data || m_result != PxProjectsZipLib::ZipOk)
        return -1;
    if (maxSize <= 0)
        return 0;
    // At most one byte beyond what is left, which shows a lie at once.
    const quint64 left = m_size - m_read;
    const quint64 wanted = qMin<quint64>(quint64(maxSize), left + 1);
    const zip_int64_t got = zip_fread(m_data, data, wanted);
    if (got < 0)
        return fail(PxProjectsZipLib::ZipEntryFailed);
    m_read += quint64(got);
    inflatedBytes += quint64(got);
    if (m_read > m_size)
        return fail(PxProjectsZipLib::ZipTooLarge);
    if (got == 0 && m_read != m_size)
        return fail(PxProjectsZipLib::ZipEntryFailed);
    return got;
}

qint64 PxZipEntryStream::fail(qint16 code)
{
    qCDebug(pxZip) << "entry: read failed at byte" << m_read << "of" << m_size << "declared, code" << code;
    m_result = code;
    return -1;
}
