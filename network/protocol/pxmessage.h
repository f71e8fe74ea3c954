#pragma once

#include <QByteArray>
#include "pxlittleendian.h"

// The 12-byte message header that precedes every request and reply body.
struct PxMessage
{
    static constexpr int SIZE = 12;

    quint32 command = 0;
    quint32 datasize = 0;
    qint32 state = 0;

    QByteArray toBytes() const
    {
        QByteArray out(SIZE, '\0');
        PxLittleEndian::put32(out.data(), command);
        PxLittleEndian::put32(out.data() + 4, datasize);
        PxLittleEndian::put32(out.data() + 8, quint32(state));
        return out;
    }

    // bytes must hold at least SIZE bytes.
    static PxMessage fromBytes(const char *bytes)
    {
        PxMessage m;
        m.command = PxLittleEndian::get32(bytes);
        m.datasize = PxLittleEndian::get32(bytes + 4);
        m.state = qint32(PxLittleEndian::get32(bytes + 8));
        return m;
    }
};
