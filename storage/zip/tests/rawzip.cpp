/*
 * Builds zip archives in memory, so that tests can give the reader false fields as well as correct
 * ones. An entry starts in stored or deflated, which fill in matching sizes and CRC; the caller
 * may then falsify fields, and buildZip writes them down unchecked. Local entries and central
 * records grow side by side in two buffers, which are joined at the end and followed by the end
 * record.
 */
#include <QtEndian>
#include <zlib.h>

#include "ziptesthelpers.h"

namespace {

void put16(QByteArray& b, quint16 v)
{
    char raw[2];
    qToLittleEndian(v, raw);
    b.append(raw, 2);
}

void put32(QByteArray& b, quint32 v)
{
    char raw[4];
    qToLittleEndian(v, raw);
    b.append(raw, 4);
}

} // namespace

namespace ZipTest {

quint32 crcOf(const QByteArray& bytes)
{
    return quint32(::crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
}

RawZipEntry stored(const QString& name, const QByteArray& content)
{
    RawZipEntry e;
    e.name = name;
    e.data = content;
    e.crc = crcOf(content);
    e.compressedSize = e.uncompressedSize = quint32(content.size());
    return e;
}

RawZipEntry deflated(const QString& name, const QByteArray& content)
{
    // Room for the worst case, so that the single deflate call with Z_FINISH can complete.
    QByteArray out(int(compressBound(uLong(content.size()))) + 64, '\0');
    z_stream z{};
    // Negative window bits give raw deflate data without the zlib header and trailer, which is
    // what zip method 8 holds.
    deflateInit2(&z, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.constData()));
    z.avail_in = uInt(content.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(int(z.total_out));
    deflateEnd(&z);
    RawZipEntry e = stored(name, content);
    e.method = 8;
    e.data = out;
    e.compressedSize = quint32(out.size());
    return e;
}

QByteArray buildZip(const QList<RawZipEntry>& entries, const QByteArray& comment)
{
    QByteArray body;
    QByteArray central;
    for (const RawZipEntry& e : entries) {
        const QByteArray name = e.name.toUtf8();
        const quint32 offset = quint32(body.size());
        const quint16 flags = e.descriptor ? quint16(e.flags | 0x08) : e.flags;
        put32(body, 0x04034B50);
        put16(body, 20);
        put16(body, flags);
        put16(body, quint16(e.method));
        // MS-DOS time and date, the same for each entry: 14:37:58 on 2013-05-03.
        put16(body, 0x74BD);
        put16(body, 0x42A3);
        // With a descriptor the local header holds zeros and the true values follow the data; the
        // central record has them in both cases.
        put32(body, e.descriptor ? 0 : e.crc);
        put32(body, e.descriptor ? 0 : e.compressedSize);
        put32(body, e.descriptor ? 0 : e.uncompressedSize);
        put16(body, quint16(name.size()));
        put16(body, 0);
        body += name;
        body += e.data;
        if (e.descriptor) {
            put32(body, 0x08074B50);
            put32(body, e.crc);
            put32(body, e.compressedSize);
            put32(body, e.uncompressedSize);
        }
        put32(central, 0x02014B50);
        put16(central, 0x031E);
        put16(central, 20);
        put16(central, flags);
        put16(central, quint16(e.method));
        put16(central, 0x74BD);
        put16(central, 0x42A3);
        put32(central, e.crc);
        put32(central, e.compressedSize);
        put32(central, e.uncompressedSize);
        put16(central, quint16(name.size()));
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put32(central, e.externalAttributes);
        // A localOffset of 0 or more replaces the true position, so a record can point at another
        // entry or at nothing.
        put32(central, e.localOffset >= 0 ? quint32(e.localOffset) : offset);
        central += name;
    }
    QByteArray out = body + central;
    put32(out, 0x06054B50);
    put16(out, 0);
    put16(out, 0);
    put16(out, quint16(entries.size()));
    put16(out, quint16(entries.size()));
    put32(out, quint32(central.size()));
    put32(out, quint32(body.size()));
    put16(out, quint16(comment.size()));
    return out + comment;
}

} // namespace ZipTest
