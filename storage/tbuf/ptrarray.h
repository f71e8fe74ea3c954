#pragma once

#include "buffer.h"

// A Buffer of pointers: with owns set, every non-null pointee removed through
// Replace, and every one left at destruction, is deleted.
template<class T>
class PtrArray : public Buffer<T *>
{
public:
    PtrArray(int reserve = 0, int increment = 16, int owns = 1)
        : Buffer<T *>(reserve, increment), owns(owns ? 1 : 0)
    {
    }
    ~PtrArray()
    {
        if (owns)
            release(0, int(this->count));
    }

    int Replace(int from, int to, T **src, int n) override
    {
        if (!owns || from >= to)
            return this->iReplace(from, to, src, n);
        const int len = n == -1 ? TerminatedLength(src, this->atomsize) : n;
        if (from < 0 || to > this->count || len < 0 || !this->ReserveNext(from - to + len))
            return 0;
        release(from, to);
        if (this->iReplace(from, to, src, len))
            return 1;
        this->iReplace(from, to, nullptr, 0); // never leave deleted pointers behind
        return 0;
    }

    int MoveRangeTo(Buffer<T *> *dst, int dstPos, int srcPos, int n) override
    {
        const unsigned char owned = owns;
        owns = 0; // moved pointees live on in dst
        const int done = Buffer<T *>::MoveRangeTo(dst, dstPos, srcPos, n);
        owns = owned;
        return done;
    }

    int Append(T *p) { return this->Replace(int(this->count), int(this->count), &p, 1); }

    unsigned char owns;

private:
    void release(int from, int to)
    {
        for (int i = from; i < to; ++i) {
            delete this->items()[i];
            this->items()[i] = nullptr;
        }
    }
};
