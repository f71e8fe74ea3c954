#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QVector>
#include <QtEndian>
#include <zlib.h>

// An archive written byte by byte, whose entries may declare any size: no zip tool
// writes a size other than the content's, so a lie takes a writer of its own. Each
// entry's content (head, then fill bytes of fillByte) is deflated as it is made, a block
// at a time, so a content of hundreds of megabytes is never held. The test's links
// need ZLIB::ZLIB.
struct PxLyingEntry
{
    QByteArray name;
    QByteArray head;
    qint64 fill = 0;
    char fillByte = ' ';
    qint64 declared = -1; // the size the entry declares; below 0, its true size
};

class PxLyingEntryArchive
{
public:
    // True when path holds the entries, in order, with sizes as declared.
    static bool write(const QString &path, const QVector<PxLyingEntry> &entries)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        QByteArray directory;
        for (const PxLyingEntry &entry : entries) {
            const quint32 offset = quint32(file.pos());
            Packed packed;
            if (!deflated(entry, &packed))
                return false;
            const quint32 size = quint32(entry.declared >= 0 ? entry.declared : entry.head.size() + entry.fill);
            file.write(localHeader(entry.name, packed, size));
            file.write(packed.data);
            directory += centralRecord(entry.name, packed, size, offset);
        }
        const quint32 directoryOffset = quint32(file.pos());
        file.write(directory);
        file.write(endRecord(quint16(entries.size()), quint32(directory.size()), directoryOffset));
        return file.flush() && file.error() == QFileDevice::NoError;
    }

private:
    struct Packed
    {
        QByteArray data;
        quint32 crc = 0;
    };

    static bool deflated(const PxLyingEntry &entry, Packed *packed)
    {
        z_stream stream = {};
        if (deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
            return false;
        packed->crc = quint32(crc32(0, nullptr, 0));
        bool ok = feed(&stream, entry.head, Z_NO_FLUSH, packed);
        const QByteArray block(1 << 20, entry.fillByte);
        for (qint64 left = entry.fill; ok && left > 0; left -= block.size())
            ok = feed(&stream, block.left(int(qMin<qint64>(left, block.size()))), Z_NO_FLUSH, packed);
        ok = ok && feed(&stream, QByteArray(), Z_FINISH, packed);
        deflateEnd(&stream);
        return ok;
    }

    static bool feed(z_stream *stream, const QByteArray &input, int flush, Packed *packed)
    {
        packed->crc = quint32(crc32(packed->crc, reinterpret_cast<const Bytef *>(input.constData()), uInt(input.size())));
        stream->next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.constData()));
        stream->avail_in = uInt(input.size());
        char out[1 << 16];
        int code = Z_OK;
        do {
            stream->next_out = reinterpret_cast<Bytef *>(out);
            stream->avail_out = sizeof out;
            code = deflate(stream, flush);
            if (code == Z_STREAM_ERROR)
                return false;
            packed->data.append(out, int(sizeof out - stream->avail_out));
        } while (stream->avail_out == 0 || (flush == Z_FINISH && code != Z_STREAM_END));
        return true;
    }

    static void put16(QByteArray *bytes, quint16 value)
    {
        char le[2];
        qToLittleEndian(value, le);
        bytes->append(le, 2);
    }

    static void put32(QByteArray *bytes, quint32 value)
    {
        char le[4];
        qToLittleEndian(value, le);
        bytes->append(le, 4);
    }

    // Version, flags, method (deflate), time and date, CRC and sizes, as both headers hold them.
    static void putCommon(QByteArray *bytes, const QByteArray &name, const Packed &packed, quint32 size)
    {
        put16(bytes, 20);
        put16(bytes, 0);
        put16(bytes, 8);
        put16(bytes, 0);
        put16(bytes, 0x21);
        put32(bytes, packed.crc);
        put32(bytes, quint32(packed.data.size()));
        put32(bytes, size);
        put16(bytes, quint16(name.size()));
        put16(bytes, 0);
    }

    static QByteArray localHeader(const QByteArray &name, const Packed &packed, quint32 size)
    {
        QByteArray bytes;
        put32(&bytes, 0x04034B50u);
        putCommon(&bytes, name, packed, size);
        return bytes + name;
    }

    static QByteArray centralRecord(const QByteArray &name, const Packed &packed, quint32 size, quint32 offset)
    {
        QByteArray bytes;
        put32(&bytes, 0x02014B50u);
        put16(&bytes, 0x0314); // made on Unix
        putCommon(&bytes, name, packed, size);
        put16(&bytes, 0); // comment
        put16(&bytes, 0); // disk
        put16(&bytes, 0); // internal attributes
        put32(&bytes, quint32(0100644) << 16);
        put32(&bytes, offset);
        return bytes + name;
    }

    static QByteArray endRecord(quint16 count, quint32 directorySize, quint32 directoryOffset)
    {
        QByteArray bytes;
        put32(&bytes, 0x06054B50u);
        put16(&bytes, 0);
        put16(&bytes, 0);
        put16(&bytes, count);
        put16(&bytes, count);
        put32(&bytes, directorySize);
        put32(&bytes, directoryOffset);
        put16(&bytes, 0);
        return bytes;
    }
};
