#pragma once

#include "buffer.h"
#include "mapping.h"
#include "pxprojects_tbuf_export.h"

// Comparators for iSort and the binary searches (the third argument is ignored).
// Each returns -1, 0 or 1, so values far apart never wrap into the wrong order.
PXPROJECTS_TBUF_EXPORT int CompInt(int *a, int *b, void *arg);
PXPROJECTS_TBUF_EXPORT int CompShort(short *a, short *b, void *arg);
PXPROJECTS_TBUF_EXPORT int CompWCHAR(char16_t *a, char16_t *b, void *arg);
PXPROJECTS_TBUF_EXPORT int CompDouble(double *a, double *b, void *arg);
PXPROJECTS_TBUF_EXPORT int CompVoidAddr(void **a, void **b, void *arg);
PXPROJECTS_TBUF_EXPORT int CompMAPPING(int *key, MAPPING *m, void *arg);
PXPROJECTS_TBUF_EXPORT int CompMAPPING_by_in(MAPPING *a, MAPPING *b, void *arg);
PXPROJECTS_TBUF_EXPORT int CompMAPPING_by_out(MAPPING *a, MAPPING *b, void *arg);
PXPROJECTS_TBUF_EXPORT int CompBUFINT(Buffer<int> **a, Buffer<int> **b, void *arg);

// A typed comparator in the generic form that the sort and the searches take.
template<class A, class B>
inline ATOM_COMPARATOR AsAtomComparator(int (*cmp)(A *, B *, void *))
{
    return reinterpret_cast<ATOM_COMPARATOR>(cmp);
}
