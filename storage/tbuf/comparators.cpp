/*
 * Three-way comparisons of values, addresses, mapping records and int buffers. Most go through
 * order, which subtracts two comparison results instead of the operands: INT_MIN against 1 gives 0
 * - 1 = -1, where INT_MIN - 1 would overflow.
 */
#include "comparators.h"

#include <cstdint>
#include <functional>

namespace {

template<class T>
int order(T a, T b)
{
    return (a > b) - (a < b);
}

} // namespace

int CompInt(int *a, int *b, void *)
{
    return order(*a, *b);
}

int CompShort(short *a, short *b, void *)
{
    return order(*a, *b);
}

int CompWCHAR(char16_t *a, char16_t *b, void *)
{
    return order(*a, *b);
}

int CompDouble(double *a, double *b, void *)
{
    if (*a > *b)
        return 1;
    return *a == *b ? 0 : -1;
}

int CompVoidAddr(void **a, void **b, void *)
{
    // Compared as integers, since < on pointers to unrelated objects has no specified result.
    return order(reinterpret_cast<uintptr_t>(*a), reinterpret_cast<uintptr_t>(*b));
}

int CompMAPPING(int *key, MAPPING *m, void *)
{
    return order(*key, m->in);
}

int CompMAPPING_by_in(MAPPING *a, MAPPING *b, void *)
{
    return order(a->in, b->in);
}

int CompMAPPING_by_out(MAPPING *a, MAPPING *b, void *)
{
    return order(a->out, b->out);
}

// Lexicographic: the first differing item decides, and a prefix sorts first, so {1, 2} against {1,
// 2, 0} gives -1.
int CompBUFINT(Buffer<int> **a, Buffer<int> **b, void *)
{
    const Buffer<int> &x = **a;
    const Buffer<int> &y = **b;
    const int64_t common = x.count < y.count ? x.count : y.count;
    for (int i = 0; i < common; ++i) {
        if (const int r = order(x[i], y[i]))
            return r;
    }
    return order(x.count, y.count);
}
