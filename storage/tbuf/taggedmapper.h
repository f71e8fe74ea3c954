#pragma once

#include "mapping.h"
#include "objectresource.h"
#include "tag.h"

// Internal to the library. A table of (in, out) id pairs kept sorted by in, naming
// what it maps with a tag it owns.
class TAGGED_MAPPER final : public ObjectResource<int, MAPPING>
{
public:
    TAGGED_MAPPER();
    explicit TAGGED_MAPPER(TAG *t);
    TAGGED_MAPPER(TAGGED_MAPPER &other);
    ~TAGGED_MAPPER();
    TAGGED_MAPPER &operator=(const TAGGED_MAPPER &) = delete;

    TAG *tag;
};
