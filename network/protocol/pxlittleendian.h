#pragma once

#include <QtGlobal>

// Byte-wise little-endian access to the fixed records of the protocol, so the
// wire layout never depends on the host's byte order or struct packing.
namespace PxLittleEndian {

inline void put32(char *out, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = char((value >> (8 * i)) & 0xFF);
}

inline quint32 get32(const char *in)
{
    quint32 value = 0;
    for (int i = 0; i < 4; ++i)
        value |= quint32(quint8(in[i])) << (8 * i);
    return value;
}

} // namespace PxLittleEndian
