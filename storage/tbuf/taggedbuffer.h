#pragma once

#include "buffer.h"
#include "tag.h"

// Internal to the library. A Buffer of ids with the tag it belongs to (owned); the
// operations of the tagged set keep its ids sorted and unique.
template<class T>
class TAGGED_BUFFER final : public Buffer<T>
{
public:
    TAGGED_BUFFER(int reserve, int increment, TAG *t)
        : Buffer<T>(reserve, increment), tag(TAG::Copy(t))
    {
    }
    ~TAGGED_BUFFER() { delete tag; }

    TAG *tag;
};
