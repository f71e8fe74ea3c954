#pragma once

#include <cstdint>

// Internal to the library: the streams that have attached an outside array in place,
// with the size of the own block they keep aside. An attached block is never
// reallocated or freed here.
class IndifferentBuffer;
class BufStream;

bool IsForeignBlock(const IndifferentBuffer *buffer);
// Records the own block's capacities at the first attach; false when out of memory.
bool RememberOwnBlock(BufStream *stream, int64_t capacity, int64_t initialCapacity);
// Gives back what RememberOwnBlock recorded and forgets the stream; false when none.
bool TakeOwnBlock(BufStream *stream, int64_t *capacity, int64_t *initialCapacity);
