#pragma once

// Flags of INT_FORMAT.
enum { INT_UPPER = 1, INT_PREFIX = 2 };

#pragma pack(push, 1)
// How a stream writes integers as text: decimal, or hexadecimal (radix 16) with
// optional upper-case letters and "0x" prefix.
struct INT_FORMAT
{
    INT_FORMAT() : radix(10), flags(0) {}
    INT_FORMAT(int radix, int upper, int prefix)
        : radix(static_cast<signed char>(radix & 0xFF)),
          flags(static_cast<unsigned char>((upper & 1) | ((prefix & 1) << 1)))
    {
    }

    signed char radix;
    unsigned char flags;
};
#pragma pack(pop)
