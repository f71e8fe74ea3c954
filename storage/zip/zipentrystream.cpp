#include "zipformat.h"

#include <vector>
#include <zlib.h>

namespace {

// Entries reach the sink in blocks of this size at most, whatever their size.
const unsigned int kBlockSize = 256 * 1024;

struct Inflater
{
    z_stream z{};
    bool ready = false;
    Inflater() { ready = inflateInit2(&z, -MAX_WBITS) == Z_OK; }
    ~Inflater()
    {
        if (ready)
            inflateEnd(&z);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
};

int streamStored(const ZIP_ENTRY_DATA* entry, ZIP_SINK sink, void* context)
{
    // A stored entry is its content: any other length is a forged size.
    if (entry->compressedSize != entry->uncompressedSize)
        return 0;
    uLong crc = crc32(0L, Z_NULL, 0);
    for (unsigned int done = 0; done < entry->uncompressedSize;) {
        const unsigned int n = qMin(kBlockSize, entry->uncompressedSize - done);
        const char* block = entry->data + done;
        crc = crc32(crc, reinterpret_cast<const Bytef*>(block), n);
        if (!sink(context, block, n))
            return 0;
        done += n;
    }
    return crc == entry->crc ? 1 : 0;
}

int streamDeflated(const ZIP_ENTRY_DATA* entry, ZIP_SINK sink, void* context)
{
    Inflater inflater;
    if (!inflater.ready)
        return 0;
    std::vector<char> block(kBlockSize);
    z_stream& z = inflater.z;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(entry->data));
    z.avail_in = entry->compressedSize;
    uLong crc = crc32(0L, Z_NULL, 0);
    unsigned long long produced = 0;
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        z.next_out = reinterpret_cast<Bytef*>(block.data());
        z.avail_out = kBlockSize;
        rc = inflate(&z, Z_NO_FLUSH);
        // Z_BUF_ERROR: the data ended before the stream did.
        if (rc != Z_OK && rc != Z_STREAM_END)
            return 0;
        const unsigned int n = kBlockSize - z.avail_out;
        // Never more than the declared size: the archive's bounds were weighed on it.
        if (produced + n > entry->uncompressedSize)
            return 0;
        crc = crc32(crc, reinterpret_cast<const Bytef*>(block.data()), n);
        if (n && !sink(context, block.data(), n))
            return 0;
        produced += n;
    }
    return produced == entry->uncompressedSize && crc == entry->crc ? 1 : 0;
}

} // namespace

int StreamEntry(const ZIP_ENTRY_DATA* entry, ZIP_SINK sink, void* context)
{
    switch (entry->method) {
    case 0:
        return streamStored(entry, sink, context);
    case 8:
        return streamDeflated(entry, sink, context);
    default:
        return 0;
    }
}
