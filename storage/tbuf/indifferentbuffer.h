#pragma once

#include <cstddef>
#include <cstdint>
#include "pxprojects_tbuf_export.h"

// Orders two atoms: negative when a sorts before b, 0 when equal, positive after.
typedef int (*ATOM_COMPARATOR)(void *a, void *b, void *arg);
// Told by the sort about two equal atoms; may delete the atom at *index or move *index on.
typedef void (*ON_EQUAL_ATOMS)(void *buffer, int *index, void *arg);

// One heap block of fixed-size atoms edited as raw bytes. Other storage libraries
// read the fields directly, so their order and widths must not change. The fields are
// packed, yet the record starts on an 8-byte boundary so `data` is never misaligned.
#pragma pack(push, 1)
class PXPROJECTS_TBUF_EXPORT __attribute__((aligned(8))) IndifferentBuffer
{
public:
    IndifferentBuffer(int reserve, int increment, int atomsize);
    ~IndifferentBuffer();
    IndifferentBuffer(const IndifferentBuffer &) = delete;
    IndifferentBuffer &operator=(const IndifferentBuffer &) = delete;

    // Growth and edits return 1 when done and 0 when refused (bad span, no memory,
    // or a block that belongs to someone else); a refused edit changes nothing.
    int Reserve(int n);
    int ReserveNext(int n);
    void SetIncrement(int n);
    int iReplace(int from, int to, const void *src, int n);
    int iInsertAt(int at, const void *src, int n);
    int iAppend(const void *src, int n);
    int iDelete(int at, int n);
    int iEmpty();
    int iWrite(const void *src, int n);
    int iRewriteAt(int at, const void *src, int n);
    int iPushThrough(const void *src, int n);
    void Reset(int from, int n);

    int operator==(const IndifferentBuffer &other) const;
    int operator!=(const IndifferentBuffer &other) const;
    char *iMakeCopy() const;

    void Move(int from, int to, int n);
    void Swap(int a, int b);
    int SetAtomsizeOne();
    void RestoreAtomsize(unsigned char size);

    void iSort(ATOM_COMPARATOR cmp, ON_EQUAL_ATOMS onEqual, void *equalArg, void *cmpArg);
    int iSeekPosInSortedBuf(ATOM_COMPARATOR cmp, void *key, unsigned char *found, void *cmpArg);
    int iGetMatch(int start, int direction, const void *pattern, int n, int lowest, int limit);

    char *atom(int i) const { return data + std::ptrdiff_t(i) * atomsize; }

    int64_t count;
    int atomsize;
    int increment;
    char *data;
    int64_t capacity;
    int64_t initialCapacity;

private:
    int growTo(int64_t n);
    void shrinkBack();
    bool spanInside(int at, int n) const;
};
#pragma pack(pop)

PXPROJECTS_TBUF_EXPORT int iSeekPosInSortedArray(char *data, int count, int atomsize, ATOM_COMPARATOR cmp,
                                                 void *key, unsigned char *found, void *arg);
PXPROJECTS_TBUF_EXPORT int iGetMatchInArray(char *data, int atomsize, int start, int direction,
                                            const void *pattern, int n, int lowest, int limit);

// Plain new[] arrays. On a failed allocation nothing is freed: iRealloc returns null
// and iInsertInArray returns the old count with the array unchanged.
PXPROJECTS_TBUF_EXPORT void *iRealloc(int atomsize, void *old, int oldCount, int newCount, int zeroFill);
PXPROJECTS_TBUF_EXPORT int iInsertInArray(int atomsize, void **array, int count, int at, int n, const void *src);
PXPROJECTS_TBUF_EXPORT int iDeleteInArray(int atomsize, void **array, int count, int at, int n);

PXPROJECTS_TBUF_EXPORT void *iBufferAlloc(size_t size);
PXPROJECTS_TBUF_EXPORT void *iBufferRealloc(size_t size, void *block);
PXPROJECTS_TBUF_EXPORT void BufferFree(void *block);

// Number of atoms before the first zero atom, judged by the atom size.
PXPROJECTS_TBUF_EXPORT int TerminatedLength(const void *src, int atomsize);
