/*
 * Finds the first gap in a list of ids or fills one with consecutive ids, computing in 64 bits so
 * that sums near INT_MAX do not overflow midway.
 */
#include "bufferids.h"

#include "comparators.h"

int FindFreeId_Ex(Buffer<int> *ids, int first, int sort)
{
    const int count = int(ids->count);
    if (count <= 0)
        return first;
    if (sort)
        ids->iSort(AsAtomComparator(CompInt), nullptr, nullptr, nullptr);
    // With distinct ids this last value proves there is no gap: 3, 4, 5 from first 3 gives 6.
    if (int64_t((*ids)[count - 1]) == int64_t(first) + count - 1)
        return int(int64_t(first) + count);
    int64_t expected = first;
    for (int i = 0; i < count; ++i, ++expected) {
        if ((*ids)[i] != expected)
            return int(expected);
    }
    return int(expected);
}

void StandardFillEx(Buffer<int> *ids, int n, int first)
{
    if (n < 0 || !ids->Replace(0, int(ids->count), nullptr, n))
        return;
    for (int i = 0; i < n; ++i)
        (*ids)[i] = int(int64_t(first) + i);
}
