/*
 * Parses the end record, the central directory and the local headers straight from the file,
 * without libzip. run() first finds the directory from the file's tail, then walks its records and
 * turns each into the byte span its header and data take up, and last asks whether two spans
 * overlap. All reads go through readAt(), which is bounded by the size taken once at the start of
 * run(). A single failed step refuses the archive.
 */
#include "pxziplayoutcheck.h"
#include "pxziplogging.h"

#include <QDebug>
#include <QVector>
#include <QtEndian>
#include <climits>
#include "zipentrycheck.h"

namespace {
// Fixed sizes of the zip records, without their variable parts. The end record is 22 bytes plus a
// comment of at most 65,535, so it begins within the last 65,557 bytes of the file.
const qint64 EndRecordSize = 22;
const qint64 MaxCommentSize = 0xFFFF;
const qint64 Zip64LocatorSize = 20;
const qint64 Zip64EndRecordSize = 56;
const qint64 CentralRecordSize = 46;
const qint64 LocalHeaderSize = 30;
const quint16 Zip64ExtraId = 0x0001;
const quint32 Mark32 = 0xFFFFFFFFu;

quint16 le16(const char *p)
{
    return qFromLittleEndian<quint16>(p);
}

quint32 le32(const char *p)
{
    return qFromLittleEndian<quint32>(p);
}

quint64 le64(const char *p)
{
    return qFromLittleEndian<quint64>(p);
}

// The 64-bit values of a central record's ZIP64 extra field: each one stands
// in, in this order, for a 32-bit field that holds 0xFFFFFFFF.
bool readZip64Extra(const char *extra, quint16 length, quint64 *size, quint64 *compressedSize, quint64 *offset)
{
    // Each block of the extra field is a 2-byte id, a 2-byte length and the data. Fewer than 4
    // bytes left over at the end are ignored.
    for (quint32 at = 0; at + 4 <= length;) {
        const quint16 id = le16(extra + at);
        const quint16 dataLength = le16(extra + at + 2);
        if (at + 4 + dataLength > length)
            return false;
        if (id == Zip64ExtraId) {
            const char *p = extra + at + 4;
            const char *const end = p + dataLength;
            // Only marked fields take up room in the block. If size and offset are marked but
            // compressedSize is not, the first 8 bytes are the size and the next 8 the offset.
            for (quint64 *value : {size, compressedSize, offset}) {
                if (*value != Mark32)
                    continue;
                if (end - p < 8)
                    return false;
                *value = le64(p);
                p += 8;
            }
            return true;
        }
        at += 4 + dataLength;
    }
    // Without a ZIP64 block, a field still holding the mark has no real value, and the record is
    // refused.
    return *size != Mark32 && *compressedSize != Mark32 && *offset != Mark32;
}
}

PxZipLayoutCheck::PxZipLayoutCheck(const QString &file)
    : m_file(file)
{
}

bool PxZipLayoutCheck::run()
{
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    // Has to be set before the first readAt(), which refuses whatever lies beyond it.
    m_size = quint64(m_file.size());
    Directory directory;
    QVector<Span> spans;
    if (!findDirectory(&directory) || !walkDirectory(directory, &spans))
        return false;
    quint64 shared = 0;
    // Spans start at the local header, so two records that point at the same header collide here
    // as well as entries whose data overlap.
    if (ZipEntryCheck::overlap(spans, &shared)) {
        qCDebug(pxZip) << "unZip: entries share data at offset" << shared << "in" << m_file.fileName();
        return false;
    }
    return true;
}

// The last end record whose directory ends where the record (or its ZIP64
// counterpart) begins.
bool PxZipLayoutCheck::findDirectory(Directory *directory)
{
    const qint64 tailSize = qMin<qint64>(qint64(m_size), EndRecordSize + MaxCommentSize);
    QByteArray tail(int(tailSize), Qt::Uninitialized);
    const quint64 tailStart = m_size - quint64(tailSize);
    if (!readAt(tailStart, tail.data(), tailSize))
        return false;
    // Searches backwards, because the signature can also occur by chance in the comment or in
    // data; a candidate that does not fit is skipped and the search goes on. For a file below 22
    // bytes p starts negative and nothing is found.
    for (qint64 p = tailSize - EndRecordSize; p >= 0; --p) {
        const char *record = tail.constData() + p;
        if (le32(record) != 0x06054B50u)
            continue;
        Directory found;
        found.entries = le16(record + 10);
        found.size = le32(record + 12);
        found.offset = le32(record + 16);
        const quint64 at = tailStart + quint64(p);
        const bool zip64 = found.entries == 0xFFFF || found.size == Mark32 || found.offset == Mark32;
        if (zip64 && !readZip64Directory(qint64(at), &found))
            continue;
        // Written as a subtraction so that a huge offset plus size cannot wrap around.
        if (found.offset > m_size || found.size > m_size - found.offset)
            continue;
        // A directory at 1000 of 200 bytes needs its end record at exactly 1200. For ZIP64 the
        // matching test was made against the ZIP64 end record, which lies between the directory
        // and this one.
        if (!zip64 && found.offset + found.size != at)
            continue;
        *directory = found;
        return true;
    }
    qCDebug(pxZip) << "unZip: no end record matches the central directory of" << m_file.fileName();
    return false;
}

bool PxZipLayoutCheck::readZip64Directory(qint64 endRecord, Directory *directory)
{
    char locator[Zip64LocatorSize];
    char record[Zip64EndRecordSize];
    if (endRecord < Zip64LocatorSize || !readAt(quint64(endRecord - Zip64LocatorSize), locator, Zip64LocatorSize)
        || le32(locator) != 0x07064B50u)
        return false;
    // The locator sits directly before the end record and gives the position of the ZIP64 end
    // record.
    const quint64 at = le64(locator + 8);
    if (at > m_size || !readAt(at, record, Zip64EndRecordSize) || le32(record) != 0x06064B50u)
        return false;
    directory->entries = le64(record + 32);
    directory->size = le64(record + 40);
    directory->offset = le64(record + 48);
    // The directory runs up to the ZIP64 end record.
    return directory->offset <= at && directory->size == at - directory->offset;
}

bool PxZipLayoutCheck::walkDirectory(const Directory &directory, QVector<Span> *spans)
{
    // libzip holds the whole directory in memory too; it is no larger than the file.
    QByteArray bytes(int(qMin<quint64>(directory.size, quint64(INT_MAX))), Qt::Uninitialized);
    // The buffer length is an int, so a larger directory is refused instead of being read in part.
    if (directory.size > quint64(INT_MAX) || !readAt(directory.offset, bytes.data(), bytes.size()))
        return false;
    const char *const data = bytes.constData();
    const quint64 end = quint64(bytes.size());
    quint64 at = 0;
    quint64 count = 0;
    while (at < end) {
        // Leaving the loop early keeps at below end, which the test after the loop turns into a
        // refusal.
        if (end - at < quint64(CentralRecordSize) || le32(data + at) != 0x02014B50u)
            break;
        const char *record = data + at;
        // The fixed part plus name, extra field and comment: a record for "a.txt" with neither of
        // the last two is 46 + 5 = 51 bytes long.
        const quint64 length = quint64(CentralRecordSize) + le16(record + 28) + le16(record + 30) + le16(record + 32);
        if (length > end - at)
            break;
        quint64 size = le32(record + 24);
        quint64 compressedSize = le32(record + 20);
        quint64 offset = le32(record + 42);
        if (!readZip64Extra(record + CentralRecordSize + le16(record + 28), le16(record + 30), &size,
                            &compressedSize, &offset))
            return false;
        Span span;
        if (!entrySpan(offset, compressedSize, directory.offset, &span))
            return false;
        spans->append(span);
        ++count;
        at += length;
    }
    // A directory whose walk stops short, or whose count disagrees with its
    // records (a 16-bit count that wrapped), hides entries from some readers.
    if (at != end || count != directory.entries) {
        qCDebug(pxZip) << "unZip: central directory of" << m_file.fileName() << "holds" << count << "records, declares"
                 << directory.entries;
        return false;
    }
    return true;
}

// The local header and data of one entry, which must end before the directory.
bool PxZipLayoutCheck::entrySpan(quint64 localOffset, quint64 compressedSize, quint64 directoryOffset, Span *span)
{
    char header[LocalHeaderSize];
    if (localOffset > directoryOffset || directoryOffset - localOffset < quint64(LocalHeaderSize)
        || !readAt(localOffset, header, LocalHeaderSize) || le32(header) != 0x04034B50u)
        return false;
    // Uses the lengths in the local header, as its extra field may differ from the central
    // record's. With a header at 0, a 5-byte name and no extra field, the data start at 35.
    const quint64 dataStart = localOffset + quint64(LocalHeaderSize) + le16(header + 26) + le16(header + 28);
    if (dataStart > directoryOffset || compressedSize > directoryOffset - dataStart) {
        qCDebug(pxZip) << "unZip: entry data at" << localOffset << "runs past the central directory of"
                 << m_file.fileName();
        return false;
    }
    span->begin = localOffset;
    // The compressed size is the central record's; the local header may hold zero when the sizes
    // follow the data.
    span->end = dataStart + compressedSize;
    return true;
}

// The bounds are tested before seeking because QFile can seek past the end. A short read counts as
// a failure.
bool PxZipLayoutCheck::readAt(quint64 offset, char *data, qint64 length)
{
    return offset <= m_size && quint64(length) <= m_size - offset && m_file.seek(qint64(offset))
        && m_file.read(data, length) == length;
}
