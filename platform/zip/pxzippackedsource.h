#pragma once

#include <QByteArray>
#include <QString>
#include <zip.h>

class PxZipDeflater;

// A file handed to libzip already deflated, so libzip copies it as it is.
// The file is packed when libzip first asks for it and dropped once copied.
class PxZipPackedSource
{
public:
    static zip_source_t *create(zip_t *archive, const QString &path, PxZipDeflater *deflater);

private:
    PxZipPackedSource(const QString &path, PxZipDeflater *deflater);

    static zip_int64_t callback(void *state, void *data, zip_uint64_t length, zip_source_cmd_t command);
    zip_int64_t handle(void *data, zip_uint64_t length, zip_source_cmd_t command);
    bool pack();
    zip_int64_t read(void *data, zip_uint64_t length);
    zip_int64_t stat(void *data, zip_uint64_t length);

    QString m_path;
    PxZipDeflater *m_deflater;
    QByteArray m_packed;
    bool m_isPacked = false;
    qint64 m_offset = 0;
    zip_stat_t m_stat;
    zip_error_t m_error;
};
