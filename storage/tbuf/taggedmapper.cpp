/*
 * Builds id tables, empty or copied, each with its own copy of the tag it is given.
 */
#include "taggedmapper.h"

#include "comparators.h"

TAGGED_MAPPER::TAGGED_MAPPER()
    : ObjectResource<int, MAPPING>(20, 20, CompMAPPING), tag(nullptr)
{
}

TAGGED_MAPPER::TAGGED_MAPPER(TAG *t)
    : TAGGED_MAPPER()
{
    tag = TAG::Copy(t);
}

TAGGED_MAPPER::TAGGED_MAPPER(TAGGED_MAPPER &other)
    : TAGGED_MAPPER(other.tag)
{
    // count is still 0 here, so this is a pure insertion.
    Replace(0, int(count), other.items(), int(other.count));
}

TAGGED_MAPPER::~TAGGED_MAPPER()
{
    delete tag;
}
