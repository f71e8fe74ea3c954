#pragma once

#include <QByteArray>
#include <QString>

// The data-stream record of a string followed by a byte array (stream
// version 12, big-endian), written and read by hand so that a length taken
// from the wire is always checked against the bytes that are really there.
namespace PxPackRecord {

constexpr quint32 NULL_LENGTH = 0xFFFFFFFFu;

inline void putLength(QByteArray &out, quint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((value >> shift) & 0xFF));
}

inline bool takeLength(const QByteArray &in, int &pos, quint32 &value)
{
    if (in.size() - pos < 4)
        return false;
    value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | quint8(in.at(pos + i));
    pos += 4;
    return true;
}

inline QByteArray pack(const QString &name, const QByteArray &data)
{
    QByteArray out;
    out.reserve(8 + name.size() * 2 + data.size());
    if (name.isNull()) {
        putLength(out, NULL_LENGTH);
    } else {
        putLength(out, quint32(name.size()) * 2);
        for (const QChar c : name) {
            out.append(char(c.unicode() >> 8));
            out.append(char(c.unicode() & 0xFF));
        }
    }
    if (data.isNull()) {
        putLength(out, NULL_LENGTH);
    } else {
        putLength(out, quint32(data.size()));
        out.append(data);
    }
    return out;
}

// A field that the input is too short to hold (or a string of an odd byte
// count) comes out empty, and so does everything after it.
inline void unpack(const QByteArray &in, QString &name, QByteArray &data)
{
    name = QString();
    data = QByteArray();
    int pos = 0;
    quint32 len = 0;
    if (!takeLength(in, pos, len))
        return;
    if (len != NULL_LENGTH) {
        if (len % 2 != 0 || quint32(in.size() - pos) < len)
            return;
        const int units = int(len / 2);
        QString text(units, Qt::Uninitialized);
        for (int i = 0; i < units; ++i) {
            const int at = pos + 2 * i;
            text[i] = QChar(ushort((quint8(in.at(at)) << 8) | quint8(in.at(at + 1))));
        }
        name = text;
        pos += int(len);
    }
    if (!takeLength(in, pos, len) || len == NULL_LENGTH)
        return;
    if (quint32(in.size() - pos) < len)
        return;
    data = in.mid(pos, int(len));
}

} // namespace PxPackRecord
