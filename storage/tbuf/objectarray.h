#pragma once

#include "buffer.h"

// A Buffer whose elements own resources: with owns set, every element removed
// through Replace, and every element left at destruction, is destroyed in place.
template<class T>
class ObjectArray : public Buffer<T>
{
public:
    ObjectArray(int reserve = 0, int increment = 16, int owns = 1)
        : Buffer<T>(reserve, increment), owns(owns ? 1 : 0)
    {
    }
    ~ObjectArray()
    {
        if (owns)
            destroy(0, int(this->count));
    }

    int Replace(int from, int to, T *src, int n) override
    {
        if (!owns || from >= to)
            return this->iReplace(from, to, src, n);
        const int len = n == -1 ? TerminatedLength(src, this->atomsize) : n;
        if (from < 0 || to > this->count || len < 0 || !this->ReserveNext(from - to + len))
            return 0;
        destroy(from, to);
        if (this->iReplace(from, to, src, len))
            return 1;
        this->iReplace(from, to, nullptr, 0); // never leave destroyed elements behind
        return 0;
    }

    int MoveRangeTo(Buffer<T> *dst, int dstPos, int srcPos, int n) override
    {
        const unsigned char owned = owns;
        owns = 0; // moved elements live on in dst
        const int done = Buffer<T>::MoveRangeTo(dst, dstPos, srcPos, n);
        owns = owned;
        return done;
    }

    unsigned char owns;

private:
    void destroy(int from, int to)
    {
        for (int i = from; i < to; ++i)
            this->items()[i].~T();
    }
};
