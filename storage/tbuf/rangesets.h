#pragma once

#include "buffer.h"
#include "pxprojects_tbuf_export.h"
#include "range.h"

// A range set: a Buffer<RANGE> of non-empty ranges sorted by first, disjoint and not
// adjacent. Every function assumes that form and the editing functions keep it.
// Since `end` is exclusive, 2147483647 itself can never be held.

// (value + 1) - range.end as an order: locates the first range whose end exceeds value.
PXPROJECTS_TBUF_EXPORT int CompRangeEnd(int *value, RANGE *range, void *arg);
// 1-based index of the range of ranges[0, count) holding value, or 0.
PXPROJECTS_TBUF_EXPORT int FindRange(int value, RANGE *ranges, int count);

PXPROJECTS_TBUF_EXPORT int FallInRanges(int v, Buffer<RANGE> *s);
PXPROJECTS_TBUF_EXPORT int AddToRanges(int v, Buffer<RANGE> *s);
PXPROJECTS_TBUF_EXPORT void RemoveFromRanges(int v, Buffer<RANGE> *s);
PXPROJECTS_TBUF_EXPORT int CountValuesInRanges(Buffer<RANGE> *s);
// The smallest value from start on that the set does not hold.
PXPROJECTS_TBUF_EXPORT int FindFreeId(Buffer<RANGE> *s, int start);
PXPROJECTS_TBUF_EXPORT int GetSpannedRanges(RANGE *ranges, int count, int from, int to, int *firstIndex,
                                            int *endIndex);
PXPROJECTS_TBUF_EXPORT int IsSubset(Buffer<RANGE> *a, Buffer<RANGE> *b);
PXPROJECTS_TBUF_EXPORT int CheckIntersectionOfRanges(Buffer<RANGE> *a, Buffer<RANGE> *b);
PXPROJECTS_TBUF_EXPORT void GetIntersectionOfRanges(Buffer<RANGE> *result, Buffer<RANGE> *a, Buffer<RANGE> *b);
PXPROJECTS_TBUF_EXPORT void GetUnionOfRanges(Buffer<RANGE> *result, Buffer<RANGE> *a, Buffer<RANGE> *b);
// Removes the values of span from s, in place.
PXPROJECTS_TBUF_EXPORT void GetComplement(Buffer<RANGE> *s, RANGE *span);
// Appends to result the values of [from, to) that s does not hold.
PXPROJECTS_TBUF_EXPORT void GetComplementOfRanges(Buffer<RANGE> *result, Buffer<RANGE> *s, int from, int to);
