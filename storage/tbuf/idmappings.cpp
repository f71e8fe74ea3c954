/*
 * Lookup and insertion for id tables and id sets kept in sorted order. One binary search yields
 * both the hit and the insertion index, and inserting at that index is what keeps the buffer
 * sorted and free of duplicate keys. The buffer must already be sorted by the comparator used for
 * the search.
 */
#include "idmappings.h"

#include <new>
#include "comparators.h"

namespace {

// Index of key in a sorted buffer, or where it would go; found tells which.
template<class K, class T>
int seek(Buffer<T> *b, int (*cmp)(K *, T *, void *), K *key, bool *found)
{
    unsigned char hit = 0;
    const int pos = b->iSeekPosInSortedBuf(AsAtomComparator(cmp), key, &hit, nullptr);
    *found = hit != 0;
    return pos;
}

} // namespace

ID_SET *NewIdSet()
{
    return new (std::nothrow) ID_SET(20, 20, CompInt);
}

MAPPING *FindMapping(ObjectResource<int, MAPPING> *table, int *key, int *pos)
{
    bool found;
    const int at = seek(table, table->comparator, key, &found);
    if (pos)
        *pos = at;
    return found ? &(*table)[at] : nullptr;
}

MAPPING *AddMapping(ObjectResource<int, MAPPING> *table, MAPPING m)
{
    int pos = 0;
    if (MAPPING *existing = FindMapping(table, &m.in, &pos))
        return existing;
    // Replacing the empty range pos..pos inserts m without removing anything.
    return table->Replace(pos, pos, &m, 1) ? &(*table)[pos] : nullptr;
}

// make runs only when key has no mapping yet.
int MapId(ObjectResource<int, MAPPING> *table, int key, int (*make)(int key, void *arg), void *arg)
{
    if (MAPPING *existing = FindMapping(table, &key, nullptr))
        return existing->out;
    const int out = make(key, arg);
    // AddMapping searches again instead of reusing an index from before make, so entries that make
    // itself adds do not misplace this one.
    AddMapping(table, {key, out});
    return out;
}

int InsertIdSorted(ID_SET *ids, int *id)
{
    bool found;
    const int pos = seek(ids, ids->comparator, id, &found);
    if (!found)
        ids->Replace(pos, pos, id, 1);
    return pos;
}

int InsertIdSorted(Buffer<int> *ids, int id)
{
    bool found;
    const int pos = seek(ids, CompInt, &id, &found);
    if (!found)
        ids->Replace(pos, pos, &id, 1);
    return pos;
}
