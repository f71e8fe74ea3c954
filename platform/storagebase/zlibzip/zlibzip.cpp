#include "zlibzip.h"

#include <climits>
#include <zlib.h>

namespace {

// zlib's default level, the one Info-ZIP uses by default too.
const int kLevel = 6;

// One deflate and one inflate state per thread, reset between calls: setting
// them up costs more than compressing a small file.
struct DeflateState
{
    z_stream z{};
    int level = -2;
    bool ready = false;
    ~DeflateState()
    {
        if (ready)
            deflateEnd(&z);
    }
    bool prepare(int wanted)
    {
        if (ready && level == wanted)
            return deflateReset(&z) == Z_OK;
        if (ready)
            deflateEnd(&z);
        z = z_stream();
        ready = deflateInit2(&z, wanted, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
        level = wanted;
        return ready;
    }
};

struct InflateState
{
    z_stream z{};
    bool ready = false;
    ~InflateState()
    {
        if (ready)
            inflateEnd(&z);
    }
    bool prepare()
    {
        if (ready)
            return inflateReset(&z) == Z_OK;
        z = z_stream();
        ready = inflateInit2(&z, -MAX_WBITS) == Z_OK;
        return ready;
    }
};

thread_local DeflateState t_deflate;
thread_local InflateState t_inflate;

} // namespace

int Qt_compress(char* dst, unsigned int* dstLen, const char* src, unsigned int srcLen)
{
    if (!dstLen || (!dst && *dstLen) || (!src && srcLen))
        return Z_STREAM_ERROR;
    DeflateState& s = t_deflate;
    if (!s.prepare(kLevel))
        return Z_MEM_ERROR;
    s.z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(src));
    s.z.avail_in = srcLen;
    s.z.next_out = reinterpret_cast<Bytef*>(dst);
    s.z.avail_out = *dstLen;
    const int r = deflate(&s.z, Z_FINISH);
    if (r != Z_STREAM_END)
        return r == Z_OK ? Z_BUF_ERROR : r;
    *dstLen = static_cast<unsigned int>(s.z.total_out);
    return 0;
}

int Qt_uncompress(char* dst, unsigned int* dstLen, const char* src, unsigned int srcLen)
{
    if (!dstLen || (!dst && *dstLen) || (!src && srcLen))
        return Z_STREAM_ERROR;
    InflateState& s = t_inflate;
    if (!s.prepare())
        return Z_MEM_ERROR;
    // zlib wants a non-null output pointer even for an empty entry.
    Bytef spare = 0;
    s.z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(src));
    s.z.avail_in = srcLen;
    s.z.next_out = dst ? reinterpret_cast<Bytef*>(dst) : &spare;
    s.z.avail_out = *dstLen;
    const int r = inflate(&s.z, Z_FINISH);
    if (r != Z_STREAM_END)
        return r == Z_OK || r == Z_BUF_ERROR ? (s.z.avail_out == 0 ? Z_BUF_ERROR : Z_DATA_ERROR) : r;
    *dstLen = static_cast<unsigned int>(s.z.total_out);
    return 0;
}

int Qt_uncompressBlocks(const char* src, unsigned int srcLen, char* block, unsigned int blockLen,
                        QtInflateSink sink, void* context, unsigned long long maxOutput)
{
    if (!block || !blockLen || !sink || (!src && srcLen))
        return Z_STREAM_ERROR;
    InflateState& s = t_inflate;
    if (!s.prepare())
        return Z_MEM_ERROR;
    // A stream whose output fits the block ends in one call, without the window.
    Bytef spare = 0;
    s.z.next_in = src ? reinterpret_cast<Bytef*>(const_cast<char*>(src)) : &spare;
    s.z.avail_in = srcLen;
    for (unsigned long long left = maxOutput;;) {
        // A stream that goes on once maxOutput bytes are out has more than allowed.
        if (!left)
            return Z_BUF_ERROR;
        const unsigned int room = left < blockLen ? static_cast<unsigned int>(left) : blockLen;
        s.z.next_out = reinterpret_cast<Bytef*>(block);
        s.z.avail_out = room;
        const int r = inflate(&s.z, Z_FINISH);
        // With Z_FINISH, Z_BUF_ERROR and a full block mean only "more to come";
        // with room left, the data ended before the stream did.
        const bool more = r == Z_BUF_ERROR && s.z.avail_out == 0;
        if (r != Z_STREAM_END && !more)
            return r == Z_OK || r == Z_BUF_ERROR ? Z_DATA_ERROR : r;
        const unsigned int n = room - s.z.avail_out;
        left -= n;
        if (n && !sink(context, block, n))
            return Z_ERRNO;
        if (r == Z_STREAM_END)
            return 0;
    }
}

unsigned int crc32(unsigned int start, const void* buf, unsigned int len)
{
    if (!buf || !len)
        return start;
    return static_cast<unsigned int>(::crc32(uLong(start), static_cast<const Bytef*>(buf), uInt(len)));
}

