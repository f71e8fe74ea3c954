#pragma once

// Two unsigned 16-bit values; the almost-homogeneous array form stores its
// exceptions as (element index, distinct-value index) pairs of this shape.
struct sl_COORD
{
    unsigned short X;
    unsigned short Y;
};
