#pragma once

#include <QByteArray>
#include <zlib.h>

// One deflate stream reused for every entry of an archive: setting up a
// stream per entry costs more than packing a small file.
class PxZipDeflater
{
public:
    explicit PxZipDeflater(int level);
    ~PxZipDeflater();

    // Raw deflate data as zip entries hold it; false when zlib fails.
    bool deflate(const QByteArray &content, QByteArray *packed);

private:
    z_stream m_stream;
    bool m_ready = false;
};
