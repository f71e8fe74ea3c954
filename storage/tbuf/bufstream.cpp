/*
 * Keeps a byte stream's content, position and backing block in step. Edits go through Replace,
 * which carries the position along, while PlugArray and UnplugArray swap the block itself between
 * the stream's own memory and an outside array. For clusters, BeginCluster leaves room for a size
 * word, EndCluster fills it in, and the cl_ methods walk the chain from payload to payload.
 */
#include "bufstream.h"

#include <algorithm>
#include <cstring>
#include <new>
#include "foreignblocks.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "binary stream values are stored in memory order");

BufStream::BufStream(int reserve, int increment, BS_READ_WRITE_MODE mode)
    : Buffer<char>(reserve, increment), mode(mode), pos(0), ownData(nullptr), formats(nullptr)
{
}

BufStream::~BufStream()
{
    delete formats;
    // Puts the own block back before the base destructor runs, which would otherwise find the
    // outside array in data.
    UnplugArray();
}

int BufStream::Replace(int from, int to, char *src, int n)
{
    const int64_t before = count;
    if (!Buffer<char>::Replace(from, to, src, n))
        return 0;
    const int delta = int(count - before);
    if (from > pos)
        return 1;
    // With position 10, replacing 8..12 by one byte gives delta -3 and position 12 - 3 = 9, just
    // after the new byte; position 20 would become 17.
    if (pos <= to)
        pos = to + delta;
    else
        pos += delta;
    return 1;
}

int BufStream::end()
{
    return pos >= count;
}

int BufStream::PlugArray(char *array, int size, int increment, PLUG_ARRAY_FLAG flag)
{
    if (flag != PLUG_COPY && flag != PLUG_MAPPED && flag != PLUG_BORROWED)
        return 0;
    // Size -1 means the array starts with its own 4-byte length; a negative length there is
    // refused by the check below.
    if (size == -1 && array) {
        int32_t word;
        std::memcpy(&word, array, 4);
        size = word;
        array += 4;
    }
    if (size < 0 || (size > 0 && !array))
        return 0;
    if (flag == PLUG_COPY) {
        UnplugArray();
        if (!Reserve(size))
            return 0;
        if (size)
            std::memcpy(data, array, size_t(size));
    } else {
        // A second attach without a detach keeps the first record, as data is then an outside
        // array and no longer the own block.
        if (!ownData) {
            if (!RememberOwnBlock(this, capacity, initialCapacity))
                return 0;
            ownData = data;
        }
        data = array;
    }
    capacity = initialCapacity = count = size;
    this->increment = std::max(size / 4 + 1, increment);
    pos = 0;
    return 1;
}

void BufStream::UnplugArray()
{
    int64_t ownCapacity = 0;
    int64_t ownInitialCapacity = 0;
    const bool known = TakeOwnBlock(this, &ownCapacity, &ownInitialCapacity);
    if (!ownData)
        return;
    data = ownData;
    ownData = nullptr;
    if (known) {
        capacity = ownCapacity;
        initialCapacity = ownInitialCapacity;
    }
    count = 0; // the attached array held the content
    pos = 0;
}

int BufStream::IncrPos(int n)
{
    const int64_t p = int64_t(pos) + n;
    // Reaching count is already the end: with 10 bytes, 8 + 1 gives BS_OK and 8 + 2 gives BS_END.
    // A move before the start stops at 0.
    if (p < count) {
        pos = int(std::max<int64_t>(p, 0));
        return BS_OK;
    }
    pos = int(count);
    return BS_END;
}

BufStream &BufStream::operator=(BufStream &other)
{
    Replace(0, int(count), other.data, int(other.count));
    return *this;
}

BufStream &BufStream::operator+=(BufStream &other)
{
    Replace(int(count), int(count), other.data, int(other.count));
    return *this;
}

void BufStream::Create_OUTPUT_FORMATS()
{
    if (!formats)
        formats = new (std::nothrow) OUTPUT_FORMATS;
}

BufStream &BufStream::operator<<(DOUBLE_FORMAT f)
{
    Create_OUTPUT_FORMATS();
    if (formats)
        formats->doubleFormat = f;
    return *this;
}

BufStream &BufStream::operator<<(INT_FORMAT f)
{
    Create_OUTPUT_FORMATS();
    if (formats)
        formats->intFormat = f;
    return *this;
}

BufStream &BufStream::operator<<(buf_stream_cleaner)
{
    Replace(0, int(count), nullptr, 0);
    return *this;
}

BufStream &BufStream::operator<<(last_wchars_cleaner c)
{
    if (c.count > 0)
        Replace(int(count) - c.count, int(count), nullptr, 0);
    return *this;
}

// x is the place of the size word and y the start of the payload. This holds only in binary mode,
// where the int takes 4 bytes, and with the position at the end of the content.
void BufStream::BeginCluster(point2<int> *cl)
{
    cl->x = pos;
    *this << int(0);
    cl->y = int(count);
}

void BufStream::EndCluster(point2<int> *cl)
{
    if (cl->x < 0 || int64_t(cl->x) + 4 > count)
        return;
    const int32_t size = int32_t(count - cl->y);
    std::memcpy(data + cl->x, &size, 4);
}

void BufStream::CloseClusterChain()
{
    *this << int(-1);
}

int BufStream::cl_size(int p) const
{
    if (p < 4 || p > count)
        return -1; // no size word there: treated as the end of the chain
    int32_t size;
    std::memcpy(&size, data + p - 4, 4);
    return size;
}

int BufStream::cl_nextpos(int p) const
{
    // After a 10-byte payload at 4 the next size word is at 14 and the next payload at 4 + 10 + 4
    // = 18.
    const int64_t next = int64_t(p) + cl_size(p) + 4;
    return int(std::min<int64_t>(next, count));
}

int BufStream::cl_end(int p) const
{
    // Any negative size ends the walk, so a damaged chain cannot send it backwards.
    return p >= count || cl_size(p) < 0;
}
