#pragma once

#include <QByteArray>
#include "pxlittleendian.h"

// The 5-byte handshake record: one code letter and a little-endian version.
struct PxWelcome
{
    static constexpr int SIZE = 5;

    char code = 0;
    quint32 version = 0;

    QByteArray toBytes() const
    {
        QByteArray out(SIZE, '\0');
        out[0] = code;
        PxLittleEndian::put32(out.data() + 1, version);
        return out;
    }

    // bytes must hold at least SIZE bytes.
    static PxWelcome fromBytes(const char *bytes)
    {
        PxWelcome w;
        w.code = bytes[0];
        w.version = PxLittleEndian::get32(bytes + 1);
        return w;
    }
};
