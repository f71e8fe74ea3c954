/*
 * Keeps the size words of nested partitions in step with edits to the byte stream. Replace lets
 * BufStream do the edit, then adds the change in length to the size word of every entered
 * partition around it. end() and IsPartitionEmpty() rely on those words through the stair stack.
 */
#include "storage.h"

Storage::Storage(int reserve, int increment, char partitioned, BS_READ_WRITE_MODE mode)
    : BufStream(reserve, increment, mode)
    , protectFirst(-1)
    , protectEnd(-1)
    , stairs(partitioned ? new Buffer<STAIR>(4, 4) : nullptr)
{
    if (stairs) {
        const int bareRoot = 0;
        iAppend(const_cast<int*>(&bareRoot), 4);
    }
}

Storage::~Storage()
{
    delete stairs;
}

int Storage::Replace(int from, int to, char* src, int n)
{
    if (m_contentReadOnly)
        return 0;
    const long long before = count;
    const int done = BufStream::Replace(from, to, src, n);
    const int delta = int(count - before);
    if (!stairs || delta == 0)
        return done;
    // Every entered partition that encloses the edit grows or shrinks with it.
    for (long long i = 0; i < stairs->count; ++i) {
        const STAIR& stair = (*stairs->pdata)[i];
        if (stair.span < 0 || stair.span + 4 > before)
            continue;
        char* word = *pdata + stair.span;
        const int size = wordAt(word);
        // An edit exactly at the partition's end counts as inside. With root 8 and size 8,
        // inserting 3 bytes at 16 makes the size 11, while inserting at 20 leaves it at 8.
        if (stair.span + 4 <= from && stair.root <= from && to <= stair.root + size) {
            const int grown = size + delta;
            std::memcpy(word, &grown, sizeof grown);
        }
    }
    return done;
}

int Storage::end()
{
    const long long limit = stairs ? EndPartition_pos() : count;
    return pos >= limit ? 1 : 0;
}

int Storage::Empty()
{
    if (m_contentReadOnly)
        return 0;
    if (stairs)
        stairs->iEmpty();
    // The stair stack is already empty, so the base version is enough: no size word needs
    // adjusting.
    BufStream::Replace(0, int(count), nullptr, 0);
    pos = 0;
    if (stairs) {
        const int bareRoot = 0;
        iAppend(const_cast<int*>(&bareRoot), 4);
    }
    EnableMemoryProtecton();
    return 1;
}

int Storage::IsPartitionEmpty()
{
    if (!stairs)
        return count == 0 ? 1 : 0;
    const int size = PartitionSize();
    if (size < 4)
        return 1;
    // A bare partition is only its four-byte quantity word, holding 0.
    return size == 4 && PartitionsQty() == 0 ? 1 : 0;
}
