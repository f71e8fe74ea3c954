#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QString>
#include <functional>
#include <zlib.h>

// Pictures built at test time. PNG files of any pixel kind, dark on their left half and
// light on their right: a page scanned at 600 dpi takes a moment and a few hundred KB to
// build. JPEG files whose header claims a size
// their few bytes do not hold.
namespace PxPictureFixtures {

// Grey levels of the two halves, as 8-bit values.
const int Dark = 32;
const int Light = 223;

inline QByteArray bigEndian(quint32 value)
{
    QByteArray bytes;
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(char((value >> shift) & 0xff));
    return bytes;
}

inline QByteArray pngChunk(const char *type, const QByteArray &data)
{
    const QByteArray typed = QByteArray(type, 4) + data;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef *>(typed.constData()), uInt(typed.size()));
    return PxPictureFixtures::bigEndian(quint32(data.size())) + typed + PxPictureFixtures::bigEndian(quint32(crc));
}

inline int samplesOf(int colourType)
{
    switch (colourType) {
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    default: return 1;
    }
}

// One row: a filter byte, then pixels whose samples are packed most significant bit first.
inline QByteArray pngRow(int width, int bitDepth, int colourType)
{
    const int samples = samplesOf(colourType);
    const int top = (1 << qMin(bitDepth, 16)) - 1;
    QByteArray row(1 + int((qint64(width) * samples * bitDepth + 7) / 8), '\0');
    qint64 bit = 8;
    auto put = [&](int value) {
        for (int b = bitDepth - 1; b >= 0; --b, ++bit) {
            if ((value >> b) & 1)
                row[int(bit / 8)] = char(row.at(int(bit / 8)) | (0x80 >> (bit % 8)));
        }
    };
    for (int x = 0; x < width; ++x) {
        const bool light = x >= width / 2;
        for (int s = 0; s < samples; ++s) {
            const bool alpha = (colourType == 4 && s == 1) || (colourType == 6 && s == 3);
            int value = 0;
            if (alpha)
                value = top;
            else if (colourType == 3)
                value = light ? top : 0; // the palette's last and first entries
            else
                value = ((light ? Light : Dark) * top + 127) / 255;
            put(value);
        }
    }
    return row;
}

// Raw deflate of data, flushed whole: such pieces can follow one another in one stream.
inline QByteArray deflatedPiece(const QByteArray &data, int flush)
{
    z_stream stream = {};
    deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    QByteArray out;
    QByteArray block(64 * 1024, '\0');
    do {
        stream.next_out = reinterpret_cast<Bytef *>(block.data());
        stream.avail_out = uInt(block.size());
        deflate(&stream, flush);
        out.append(block.constData(), block.size() - int(stream.avail_out));
    } while (stream.avail_out == 0);
    deflateEnd(&stream);
    return out;
}

// A PNG of the given pixel kind (colour type and bit depth as the format numbers them)
// whose data holds its first rows only (all of them by default). Its rows are alike, so
// one piece of them is deflated once and repeated: 900 million pixels take a moment.
inline QByteArray png(int width, int height, int bitDepth, int colourType, int rows = -1)
{
    const QByteArray row = pngRow(width, bitDepth, colourType);
    const int stored = rows < 0 ? height : qMin(rows, height);
    const int pieceRows = qMax(1, qMin(stored, (1 << 20) / row.size()));
    const QByteArray pieceData = row.repeated(pieceRows);
    const QByteArray piece = deflatedPiece(pieceData, Z_FULL_FLUSH);
    const uLong pieceAdler = adler32(1, reinterpret_cast<const Bytef *>(pieceData.constData()), uInt(pieceData.size()));
    QByteArray body("\x78\xda", 2);
    uLong adler = 1;
    int done = 0;
    for (; done + pieceRows <= stored; done += pieceRows) {
        body += piece;
        adler = adler32_combine(adler, pieceAdler, z_off_t(pieceData.size()));
    }
    const QByteArray rest = row.repeated(stored - done);
    body += deflatedPiece(rest, Z_FINISH);
    adler = adler32_combine(adler, adler32(1, reinterpret_cast<const Bytef *>(rest.constData()), uInt(rest.size())),
                            z_off_t(rest.size()));
    body += PxPictureFixtures::bigEndian(quint32(adler));
    const QByteArray header = PxPictureFixtures::bigEndian(quint32(width)) + PxPictureFixtures::bigEndian(quint32(height)) + char(bitDepth)
                              + char(colourType) + QByteArray(3, '\0');
    QByteArray file = QByteArray("\x89PNG\r\n\x1a\n", 8) + PxPictureFixtures::pngChunk("IHDR", header);
    if (colourType == 3) {
        const int entries = 1 << bitDepth;
        QByteArray palette;
        for (int i = 0; i < entries; ++i)
            palette.append(QByteArray(3, char(Dark + (Light - Dark) * i / (entries - 1))));
        file += PxPictureFixtures::pngChunk("PLTE", palette);
    }
    return file + PxPictureFixtures::pngChunk("IDAT", body) + PxPictureFixtures::pngChunk("IEND", QByteArray());
}

// A small grey JPEG whose frame header claims width x height pixels.
inline QByteArray jpegClaiming(int width, int height)
{
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(QColor(Dark, Dark, Dark));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 50);
    for (int i = 0; i + 9 < bytes.size(); ++i) {
        const quint8 marker = quint8(bytes.at(i + 1));
        if (quint8(bytes.at(i)) == 0xff && (marker == 0xc0 || marker == 0xc2)) {
            bytes[i + 5] = char(height >> 8);
            bytes[i + 6] = char(height & 0xff);
            bytes[i + 7] = char(width >> 8);
            bytes[i + 8] = char(width & 0xff);
            break;
        }
    }
    return bytes;
}

inline bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// True when image is dark on its left quarter and light on its right quarter, halfway down.
inline bool darkThenLight(const QImage &image)
{
    if (image.isNull())
        return false;
    const int y = image.height() / 2;
    return qGray(image.pixel(image.width() / 4, y)) < 80 && qGray(image.pixel(image.width() * 3 / 4, y)) > 180;
}

// The most memory this process has held, in MiB, since it started or since resetPeak().
inline qint64 peakMebibytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() / 1024;
    }
    return -1;
}

// Brings the peak down to what the process holds now (Linux's clear_refs).
inline bool resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1 && refs.flush();
}

// How far work raises the memory the process holds at its peak, in MiB; -1 when the peak
// cannot be reset or work fails.
inline qint64 peakRise(const std::function<bool()> &work)
{
    if (!resetPeak())
        return -1;
    const qint64 before = peakMebibytes();
    if (before < 0 || !work())
        return -1;
    return peakMebibytes() - before;
}

} // namespace PxPictureFixtures
