#pragma once

#include <cstddef>
#include <cstdint>
#include "indifferentbuffer.h"

// An IndifferentBuffer with an element type and two virtual edits, so that derived
// containers (streams, owning arrays) see every change made through Replace.
// The destructor is deliberately not virtual: a container is deleted as what it is.
template<class T>
class Buffer : public IndifferentBuffer
{
public:
    Buffer(int reserve = 0, int increment = 16)
        : IndifferentBuffer(reserve, increment, int(sizeof(T))),
          pdata(reinterpret_cast<T **>(reinterpret_cast<char *>(static_cast<IndifferentBuffer *>(this))
                                       + offsetof(IndifferentBuffer, data)))
    {
    }

    // 1 when done, 0 when refused; a refused edit changes nothing.
    virtual int Replace(int from, int to, T *src, int n)
    {
        return iReplace(from, to, src, n);
    }

    // Hands n elements over to dst; they leave this buffer only once dst holds them.
    virtual int MoveRangeTo(Buffer<T> *dst, int dstPos, int srcPos, int n)
    {
        if (n == 0)
            return 1;
        if (!dst || n < 0 || srcPos < 0 || int64_t(srcPos) + n > count)
            return 0;
        if (dst == this && dstPos > srcPos && dstPos < srcPos + n)
            return 0;
        if (!dst->Replace(dstPos, dstPos, items() + srcPos, n))
            return 0;
        if (dst == this && dstPos <= srcPos)
            srcPos += n;
        return Replace(srcPos, srcPos + n, nullptr, 0);
    }

    T *items() const { return reinterpret_cast<T *>(data); }
    T &operator[](int i) const { return items()[i]; }

    T **pdata; // always points at the block, also after it moved
};
