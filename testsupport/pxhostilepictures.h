#pragma once

#include <QByteArray>
#include <QString>
#include <zlib.h>
#include "pxwritebytes.h"

// Pictures built at test time whose header promises far more than their bytes hold,
// and pictures whose body does not decode.

// A number as its bytes: four, most significant first; or size, least significant first.
inline QByteArray bigEndian(quint32 value)
{
    QByteArray bytes;
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(char((value >> shift) & 0xff));
    return bytes;
}

inline QByteArray littleEndian(quint32 value, int size)
{
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes.append(char((value >> (8 * i)) & 0xff));
    return bytes;
}

inline QByteArray pngChunk(const char *type, const QByteArray &data)
{
    const QByteArray typed = QByteArray(type, 4) + data;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef *>(typed.constData()), uInt(typed.size()));
    return bigEndian(quint32(data.size())) + typed + bigEndian(quint32(crc));
}

inline QByteArray pngHeader(int width, int height, int bitDepth, int colourType)
{
    const QByteArray header = bigEndian(quint32(width)) + bigEndian(quint32(height)) + char(bitDepth)
        + char(colourType) + QByteArray(3, '\0');
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header);
}

// A black PNG of the given size, 1-bit grey or 8-bit true colour; its rows are deflated
// one by one, so even 20000 x 20000 pixels take a few tens of KB and little memory to build.
inline QByteArray blackPng(int width, int height, bool trueColour = false)
{
    const QByteArray row(1 + (trueColour ? 3 * width : (width + 7) / 8), '\0');
    z_stream stream = {};
    deflateInit(&stream, 9);
    QByteArray body;
    QByteArray block(64 * 1024, '\0');
    for (int y = 0; y <= height; ++y) {
        const bool last = y == height;
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(row.constData()));
        stream.avail_in = last ? 0 : uInt(row.size());
        do {
            stream.next_out = reinterpret_cast<Bytef *>(block.data());
            stream.avail_out = uInt(block.size());
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            body.append(block.constData(), block.size() - int(stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return pngHeader(width, height, trueColour ? 8 : 1, trueColour ? 2 : 0) + pngChunk("IDAT", body) + pngChunk("IEND", QByteArray());
}

// A PNG whose header reads (40 x 20) but whose picture data is no deflate stream.
inline QByteArray brokenPng()
{
    return pngHeader(40, 20, 8, 2) + pngChunk("IDAT", QByteArray("not deflated at all").repeated(8))
        + pngChunk("IEND", QByteArray());
}

// A BMP header declaring width x height true-colour pixels, with none of them.
inline QByteArray emptyBmp(int width, int height)
{
    return QByteArray("BM") + littleEndian(54, 4) + QByteArray(4, '\0') + littleEndian(54, 4) + littleEndian(40, 4)
        + littleEndian(quint32(width), 4) + littleEndian(quint32(height), 4) + littleEndian(1, 2)
        + littleEndian(24, 2) + QByteArray(24, '\0');
}
