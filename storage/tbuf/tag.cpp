/*
 * Holds its own copy of a short int array and compares such arrays whole or by their leading
 * values.
 */
#include "tag.h"

#include <cstring>
#include <new>

TAG::TAG(const int *values, int count)
    : values(nullptr), count(0)
{
    if (count <= 0 || !values)
        return;
    this->values = new (std::nothrow) int[size_t(count)];
    // Without memory the tag stays empty, since count is still 0.
    if (!this->values)
        return;
    std::memcpy(this->values, values, sizeof(int) * size_t(count));
    this->count = count;
}

TAG::~TAG()
{
    delete[] values;
}

TAG *TAG::Copy(const TAG *tag)
{
    return tag ? new (std::nothrow) TAG(tag->values, tag->count) : nullptr;
}

int TAG::Same(const TAG *a, const TAG *b)
{
    const int na = a ? a->count : 0;
    const int nb = b ? b->count : 0;
    return na == nb && (na == 0 || std::memcmp(a->values, b->values, sizeof(int) * size_t(na)) == 0);
}

int TAG::StartsWith(const TAG *tag, const TAG *prefix, int length)
{
    // A length of zero or less matches every tag, null included.
    if (length <= 0)
        return 1;
    if (!tag || !prefix || tag->count < length || prefix->count < length)
        return 0;
    return std::memcmp(tag->values, prefix->values, sizeof(int) * size_t(length)) == 0;
}
