/*
 * Acts as a libzip data source whose bytes are already deflated. libzip drives it through
 * callback(): asking for statistics or opening packs the whole file in memory, reading hands the
 * packed bytes out in pieces, and closing drops them. The statistics outlive the bytes, so libzip
 * can ask for them again after the close without the file being packed a second time.
 */
#include "pxzippackedsource.h"
#include "pxzipdeflater.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <zlib.h>

// Once the source exists, libzip owns the state and ends it with ZIP_SOURCE_FREE; only when none
// was made is it deleted here. The deflater is not owned and must live until the archive is
// closed.
zip_source_t *PxZipPackedSource::create(zip_t *archive, const QString &path, PxZipDeflater *deflater)
{
    auto *state = new PxZipPackedSource(path, deflater);
    zip_source_t *source = zip_source_function(archive, &PxZipPackedSource::callback, state);
    if (!source)
        delete state;
    return source;
}

PxZipPackedSource::PxZipPackedSource(const QString &path, PxZipDeflater *deflater)
    : m_path(path)
    , m_deflater(deflater)
{
    zip_stat_init(&m_stat);
    zip_error_init(&m_error);
}

zip_int64_t PxZipPackedSource::callback(void *state, void *data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto *self = static_cast<PxZipPackedSource *>(state);
    // FREE is kept apart from handle() because it destroys the object; nothing may touch self
    // afterwards.
    if (command != ZIP_SOURCE_FREE)
        return self->handle(data, length, command);
    zip_error_fini(&self->m_error);
    delete self;
    return 0;
}

zip_int64_t PxZipPackedSource::handle(void *data, zip_uint64_t length, zip_source_cmd_t command)
{
    switch (command) {
    case ZIP_SOURCE_OPEN:
        m_offset = 0;
        // A preceding STAT may have packed the file already, and that result is used. An open
        // after a close packs anew.
        return (m_isPacked || pack()) ? 0 : -1;
    case ZIP_SOURCE_READ:
        return read(data, length);
    case ZIP_SOURCE_CLOSE:
        m_packed = QByteArray(); // the statistics stay for libzip's last look
        m_isPacked = false;
        return 0;
    case ZIP_SOURCE_STAT:
        return stat(data, length);
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&m_error, data, length);
    case ZIP_SOURCE_SUPPORTS:
        return ZIP_SOURCE_SUPPORTS_READABLE;
    default:
        zip_error_set(&m_error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

bool PxZipPackedSource::pack()
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        zip_error_set(&m_error, ZIP_ER_OPEN, 0);
        return false;
    }
    const QByteArray content = file.readAll();
    // readAll() returns what it got even when a read fails, so the file's error state has to be
    // looked at too.
    if (file.error() != QFileDevice::NoError || !m_deflater->deflate(content, &m_packed)) {
        zip_error_set(&m_error, ZIP_ER_READ, 0);
        return false;
    }
    zip_stat_init(&m_stat);
    // Announcing deflated data with both sizes and the CRC is what lets libzip copy the bytes
    // instead of compressing them itself.
    m_stat.valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC | ZIP_STAT_MTIME
        | ZIP_STAT_ENCRYPTION_METHOD;
    m_stat.size = zip_uint64_t(content.size());
    m_stat.comp_size = zip_uint64_t(m_packed.size());
    m_stat.comp_method = ZIP_CM_DEFLATE;
    m_stat.encryption_method = ZIP_EM_NONE;
    // The format wants the CRC of the uncompressed content, not of m_packed.
    m_stat.crc = zip_uint32_t(crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef *>(content.constData()),
                                    uInt(content.size())));
    m_stat.mtime = QFileInfo(file).lastModified().toSecsSinceEpoch();
    m_isPacked = true;
    return true;
}

zip_int64_t PxZipPackedSource::read(void *data, zip_uint64_t length)
{
    // At the end of the packed bytes count is 0, which libzip takes as the end of the data.
    const qint64 count = qMin<qint64>(qint64(length), m_packed.size() - m_offset);
    std::memcpy(data, m_packed.constData() + m_offset, size_t(count));
    m_offset += count;
    return count;
}

zip_int64_t PxZipPackedSource::stat(void *data, zip_uint64_t length)
{
    // Packs only if there have never been statistics: after a close, valid is still set and the
    // old ones are given out.
    if (!m_isPacked && m_stat.valid == 0 && !pack())
        return -1;
    // The macro also checks that libzip's buffer is large enough, and sets m_error and yields null
    // if not.
    zip_stat_t *target = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &m_error);
    if (!target)
        return -1;
    std::memcpy(target, &m_stat, sizeof m_stat);
    return sizeof m_stat;
}
