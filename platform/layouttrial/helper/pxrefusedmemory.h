#pragma once

// Whether the helper's allocator has refused memory since it started.
class PxRefusedMemory
{
public:
    static bool any();
};
