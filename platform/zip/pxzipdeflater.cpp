/*
 * Packs one buffer at a time into raw deflate data, resetting a single zlib stream between buffers
 * instead of setting up a new one.
 */
#include "pxzipdeflater.h"

#include <cstring>

PxZipDeflater::PxZipDeflater(int level)
{
    std::memset(&m_stream, 0, sizeof m_stream);
    // Negative window bits: no zlib header or trailer, as zip entries want.
    m_ready = deflateInit2(&m_stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
}

PxZipDeflater::~PxZipDeflater()
{
    if (m_ready)
        deflateEnd(&m_stream);
}

bool PxZipDeflater::deflate(const QByteArray &content, QByteArray *packed)
{
    if (!m_ready || deflateReset(&m_stream) != Z_OK)
        return false;
    // deflateBound gives the worst-case size, so one call with Z_FINISH can take the whole input;
    // anything but Z_STREAM_END is then a failure.
    packed->resize(int(deflateBound(&m_stream, uLong(content.size()))));
    m_stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(content.constData()));
    m_stream.avail_in = uInt(content.size());
    m_stream.next_out = reinterpret_cast<Bytef *>(packed->data());
    m_stream.avail_out = uInt(packed->size());
    if (::deflate(&m_stream, Z_FINISH) != Z_STREAM_END)
        return false;
    packed->resize(int(m_stream.total_out));
    return true;
}
