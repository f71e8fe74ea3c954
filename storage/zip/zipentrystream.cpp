#include "zipformat.h"

#include <algorithm>
#include <memory>

#include "zipentrycheck.h"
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

// Holds an entry to its declared size while it streams, and counts what it
// costs; the verdict is the guard's, which every reader of archives passes.
struct CheckedOutput
{
    const ZIP_ENTRY_DATA* entry;
    ZIP_SINK sink;
    void* context;
    unsigned long long produced;
    unsigned int crc;
    ZipEntryCheck::Verdict verdict;

    static bool take(void* self, const char* data, unsigned int length)
    {
        auto* out = static_cast<CheckedOutput*>(self);
        out->produced += length;
        ZipEntryCheck::countInflated(length);
        out->verdict = ZipEntryCheck::readVerdict(out->produced, out->entry->uncompressedSize, false);
        if (out->verdict != ZipEntryCheck::Sound)
            return false;
        out->crc = crc32(out->crc, data, length);
        return out->sink(out->context, data, length);
    }

    // After the last block: short of the size, or not the content the CRC names.
    ZipEntryCheck::Verdict end(bool whole)
    {
        if (verdict == ZipEntryCheck::Sound)
            verdict = ZipEntryCheck::readVerdict(produced, entry->uncompressedSize, true);
        if (verdict == ZipEntryCheck::Sound && (!whole || crc != entry->crc))
            verdict = ZipEntryCheck::Damaged;
        return verdict;
    }
};

ZipEntryCheck::Verdict streamStored(CheckedOutput* out)
{
    const ZIP_ENTRY_DATA* entry = out->entry;
    bool whole = true;
    for (unsigned long long done = 0; whole && done < entry->compressedSize;) {
        const unsigned int n = unsigned(std::min<unsigned long long>(
            { kBlockSize, entry->compressedSize - done,
              ZipEntryCheck::nextRead(kBlockSize, out->produced, entry->uncompressedSize) }));
        whole = CheckedOutput::take(out, entry->data + done, n);
        done += n;
    }
    return out->end(whole);
}

ZipEntryCheck::Verdict streamDeflated(CheckedOutput* out)
{
    const ZIP_ENTRY_DATA* entry = out->entry;
    // A block no larger than the entry lets a small one end in a single call;
    // never more than one byte beyond the declared size is inflated.
    const unsigned long long limit = ZipEntryCheck::nextRead(~0ULL, 0, entry->uncompressedSize);
    const unsigned int blockLen = unsigned(std::min<unsigned long long>(kBlockSize, limit));
    const int r =
        Qt_uncompressBlocks(entry->data, entry->compressedSize, threadBlock(), blockLen, CheckedOutput::take, out, limit);
    return out->end(r == 0);
}

} // namespace

int StreamEntry(const ZIP_ENTRY_DATA* entry, ZIP_SINK sink, void* context, int* verdict)
{
    CheckedOutput out{ entry, sink, context, 0, 0, ZipEntryCheck::Sound };
    ZipEntryCheck::Verdict v = ZipEntryCheck::Damaged; // an unknown method
    if (entry->method == 0)
        v = streamStored(&out);
    else if (entry->method == 8)
        v = streamDeflated(&out);
    if (verdict)
        *verdict = v;
    return v == ZipEntryCheck::Sound ? 1 : 0;
}
