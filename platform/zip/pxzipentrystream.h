#pragma once

#include <QtGlobal>

typedef struct zip zip_t;
typedef struct zip_file zip_file_t;

// The content of one entry a PxZipEntryGuard checked, inflated as it is read and never
// beyond the size the entry declares: that size was weighed against the archive, so
// data past it means the archive lies, and the read stops there. An entry that ends
// short of its size, or fails its CRC, fails too. The unpacking and every read of an
// entry in place read through it.
class PxZipEntryStream
{
public:
    PxZipEntryStream() = default;
    ~PxZipEntryStream();
    PxZipEntryStream(const PxZipEntryStream &) = delete;
    PxZipEntryStream &operator=(const PxZipEntryStream &) = delete;

    // Opens entry index of archive, of declared size; false (result() says why) when it
    // cannot be opened.
    bool open(zip_t *archive, quint64 index, quint64 size);
    void close();
    bool isOpen() const { return m_data != nullptr; }
    // Up to maxSize bytes of the content; 0 once it ended whole; -1 when it fails:
    // result() is then ZipTooLarge for data beyond the declared size, ZipEntryFailed for
    // an entry short of it or damaged.
    qint64 read(char *data, qint64 maxSize);
    // A PxProjectsZipLib::ResultCode.
    qint16 result() const { return m_result; }
    // Bytes of the content read so far (never more than one beyond the declared size).
    quint64 bytesRead() const { return m_read; }

private:
    qint64 fail(qint16 code);

    zip_file_t *m_data = nullptr;
    quint64 m_size = 0;
    quint64 m_read = 0;
    qint16 m_result = 0;
};
