#pragma once

#include "idmappings.h"
#include "ptrarray.h"
#include "taggedbuffer.h"
#include "taggedmapper.h"

// Internal to the library. Tagged mappers with the tagged id buffers that collect what
// they mapped; the set owns both lists and their members.
class TAGGED_SET : public PtrArray<TAGGED_MAPPER>
{
public:
    TAGGED_SET();
    ~TAGGED_SET();
    TAGGED_SET(const TAGGED_SET &) = delete;
    TAGGED_SET &operator=(const TAGGED_SET &) = delete;

    PtrArray<TAGGED_BUFFER<int>> *buffers;
};

int FindTaggedMapper(PtrArray<TAGGED_MAPPER> *mappers, TAG *t);
TAGGED_MAPPER *GetTaggedMapper(PtrArray<TAGGED_MAPPER> *mappers, TAG *t);
int FindTaggedBuffer(TAGGED_SET *set, TAG *t);
TAGGED_BUFFER<int> *GetTaggedBuffer(TAGGED_SET *set, TAG *t);
void CopyTaggedSet(TAGGED_SET *dst, TAGGED_SET *src);
void CollectMappedIds(TAGGED_SET *set);
void MoveMappedIds(TAGGED_SET *set, TAG *prefix, int length, Buffer<int> *ids);
void CollectTaggedIds(TAGGED_SET *set, TAG *prefix, int length, ID_SET *out);
