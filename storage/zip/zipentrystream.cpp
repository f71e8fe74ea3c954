#include "zipformat.h"

#include <algorithm>
#include <memory>

#include "zlibzip.h"

namespace {

// Entries reach the sink in blocks of this size at most, whatever their size.
const unsigned int kBlockSize = 256 * 1024;

// The block an entry is inflated into: one per thread, made once and left
// uninitialised, since clearing it for each of thousands of small entries
// cost more than inflating them.
char* threadBlock()
{
    thread_local std::unique_ptr<char[]> block(new char[kBlockSize]);
    return block.get();
}

int streamStored(const ZIP_ENTRY_DATA* entry, ZIP_SINK sink, void* context)
{
    // A stored entry is its content: any other length is a forged size.
    if (entry->compressedSize != entry->uncompressedSize)
        return 0;
    unsigned int crc = 0;
    for (unsigned int done = 0; done < entry->uncompressedSize;) {
        const unsigned int n = std::min(kBlockSize, entry->uncompressedSize - done);
        const char* block = entry->data + done;
        crc = crc32(crc, block, n);
        if (!sink(context, block, n))
            return 0;
        done += n;
    }
    return crc == entry->crc ? 1 : 0;
}

// Counts and checks what the inflater gives before the sink sees it.
struct InflatedOutput
{
    const ZIP_ENTRY_DATA* entry;
    ZIP_SINK sink;
    void* context;
    unsigned long long produced;
    unsigned int crc;

    static bool take(void* self, const char* data, unsigned int length)
    {
        auto* out = static_cast<InflatedOutput*>(self);
        // Never more than the declared size: the archive's bounds were weighed on it.
        if (out->produced + length > out->entry->uncompressedSize)
            return false;
        out->crc = crc32(out->crc, data, length);
        out->produced += length;
        return out->sink(out->context, data, length);
    }
};

int streamDeflated(const ZIP_ENTRY_DATA* entry, ZIP_SINK sink, void* context)
{
    InflatedOutput out{ entry, sink, context, 0, 0 };
    // A block no larger than the entry lets a small one end in a single call;
    // one byte more makes output beyond the declared size show at once.
    const unsigned int blockLen = std::min(kBlockSize, entry->uncompressedSize + 1);
    if (Qt_uncompressBlocks(entry->data, entry->compressedSize, threadBlock(), blockLen, InflatedOutput::take, &out)
        != 0)
        return 0;
    return out.produced == entry->uncompressedSize && out.crc == entry->crc ? 1 : 0;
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
