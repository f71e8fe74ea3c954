/*
 * Finds mappers and id buffers by tag with a linear search and creates them on first request.
 * Outgoing ids pass from a mapper to the buffer with an equal tag, either all at once, after which
 * the mappers are deleted, or one by one for chosen ids. Gathering by tag prefix reads both places
 * and changes neither.
 */
#include "taggedset.h"

#include <new>

namespace {

template<class T>
int findTagged(PtrArray<T> *list, TAG *t)
{
    for (int i = 0; i < list->count; ++i) {
        if ((*list)[i] && TAG::Same((*list)[i]->tag, t))
            return i;
    }
    return -1;
}

// Appends a new member; null when it could not be made or stored.
template<class T>
T *appendNew(PtrArray<T> *list, T *member)
{
    // The list owns a member only once it is stored; until then it must be freed here.
    if (member && !list->Append(member)) {
        delete member;
        return nullptr;
    }
    return member;
}

} // namespace

TAGGED_SET::TAGGED_SET()
    : PtrArray<TAGGED_MAPPER>(4, 4), buffers(new PtrArray<TAGGED_BUFFER<int>>(4, 4))
{
}

TAGGED_SET::~TAGGED_SET()
{
    // The mappers are deleted afterwards by the base class.
    delete buffers;
}

int FindTaggedMapper(PtrArray<TAGGED_MAPPER> *mappers, TAG *t)
{
    return findTagged(mappers, t);
}

TAGGED_MAPPER *GetTaggedMapper(PtrArray<TAGGED_MAPPER> *mappers, TAG *t)
{
    const int i = FindTaggedMapper(mappers, t);
    return i >= 0 ? (*mappers)[i] : appendNew(mappers, new (std::nothrow) TAGGED_MAPPER(t));
}

int FindTaggedBuffer(TAGGED_SET *set, TAG *t)
{
    return findTagged(set->buffers, t);
}

TAGGED_BUFFER<int> *GetTaggedBuffer(TAGGED_SET *set, TAG *t)
{
    const int i = FindTaggedBuffer(set, t);
    return i >= 0 ? (*set->buffers)[i] : appendNew(set->buffers, new (std::nothrow) TAGGED_BUFFER<int>(20, 20, t));
}

void CopyTaggedSet(TAGGED_SET *dst, TAGGED_SET *src)
{
    // dst is emptied before src is read, so the two must be different sets.
    dst->Replace(0, int(dst->count), nullptr, 0);
    dst->buffers->Replace(0, int(dst->buffers->count), nullptr, 0);
    // A member that cannot be made or stored is left out and the copying goes on.
    for (int i = 0; i < src->count; ++i)
        appendNew<TAGGED_MAPPER>(dst, new (std::nothrow) TAGGED_MAPPER(*(*src)[i]));
    for (int i = 0; i < src->buffers->count; ++i) {
        TAGGED_BUFFER<int> *from = (*src->buffers)[i];
        auto *copy = new (std::nothrow) TAGGED_BUFFER<int>(int(from->capacity), from->increment, from->tag);
        if (copy)
            copy->iAppend(from->data, int(from->count));
        appendNew(dst->buffers, copy);
    }
}

void CollectMappedIds(TAGGED_SET *set)
{
    for (int i = 0; i < set->count; ++i) {
        TAGGED_MAPPER *mapper = (*set)[i];
        TAGGED_BUFFER<int> *ids = GetTaggedBuffer(set, mapper->tag);
        for (int m = 0; ids && m < mapper->count; ++m)
            InsertIdSorted(ids, (*mapper)[m].out);
    }
    // Comes last because it deletes the mappers, whose tags and pairs are read above.
    set->Replace(0, int(set->count), nullptr, 0);
}

void MoveMappedIds(TAGGED_SET *set, TAG *prefix, int length, Buffer<int> *ids)
{
    for (int i = 0; i < set->count; ++i) {
        TAGGED_MAPPER *mapper = (*set)[i];
        // Only the first length values count: prefix {5, 2} with length 1 selects every tag
        // starting with 5.
        if (!TAG::StartsWith(mapper->tag, prefix, length))
            continue;
        for (int k = 0; k < ids->count; ++k) {
            const int id = (*ids)[k];
            for (int m = 0; m < mapper->count; ++m) {
                if ((*mapper)[m].out != id)
                    continue;
                // The pair is removed before its id is stored, which works because id is a copy.
                // The scan then ends, so one id takes at most one pair from each mapper.
                mapper->Replace(m, m + 1, nullptr, 0);
                if (TAGGED_BUFFER<int> *moved = GetTaggedBuffer(set, mapper->tag))
                    InsertIdSorted(moved, id);
                break;
            }
        }
    }
}

void CollectTaggedIds(TAGGED_SET *set, TAG *prefix, int length, ID_SET *out)
{
    for (int i = 0; i < set->buffers->count; ++i) {
        TAGGED_BUFFER<int> *ids = (*set->buffers)[i];
        if (!TAG::StartsWith(ids->tag, prefix, length))
            continue;
        for (int k = 0; k < ids->count; ++k)
            InsertIdSorted(out, &(*ids)[k]);
    }
    // Ids still waiting in mappers are gathered too, not just those already moved to buffers.
    for (int i = 0; i < set->count; ++i) {
        TAGGED_MAPPER *mapper = (*set)[i];
        if (!TAG::StartsWith(mapper->tag, prefix, length))
            continue;
        for (int m = 0; m < mapper->count; ++m)
            InsertIdSorted(out, &(*mapper)[m].out);
    }
}
