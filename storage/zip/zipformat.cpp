/*
 * Turns the on-disk records of a ZIP archive into checked pointers and sizes, and does the
 * deflating and decoding of single files. A read goes from CentralDirectorySpan to the central
 * records, from a record to LocalHeaderOf and GetEntryData, and ends in DecodeEntry, which picks
 * the decoder out of ZipMethods. The middle steps take entryAreaEnd as their upper bound instead
 * of the file size, so that no entry can reach into the directory. When packing, OpenSource has to
 * run before DeflateFile, which leaves the packed bytes and the CRC in the task.
 */
#include "zipformat.h"

#include <QFileInfo>
#include <cmath>
#include <cstring>

#include "compressiontask.h"
#include "pathutils.h"
#include "tfile.h"
#include "wstrings.h"
#include "zlibzip.h"

namespace {

// Deflate cannot expand more than 1032 to 1; a larger claim is forged.
const double kMaxDeflateRatio = 1032.0;
// Added on top of the ratio for short entries: 10 packed bytes may claim up to 10 * 1032 + 1024 =
// 11344.
const unsigned int kDeflateSlack = 1024;

// Subtracts rather than adds, so a huge n cannot wrap around. With from 90 and limit 100, n 20
// fails because only 10 are left; n 0 passes even at from 100.
bool inside(unsigned long long from, unsigned long long n, unsigned long long limit)
{
    return from <= limit && n <= limit - from;
}

} // namespace

// Indexed by the ZIP method number: 0 is stored, 8 is deflate. A null slot is a method without a
// decoder, so test the slot before calling it.
const ZIP_DECODER ZipMethods[9] = { StoredCopy, nullptr, nullptr, nullptr, nullptr,
                                    nullptr,    nullptr, nullptr, InflateEntry };

int StoredCopy(char* dst, unsigned int dstLen, const char* src, unsigned int srcLen)
{
    // A stored entry is its content: any other length is a forged size.
    if (srcLen != dstLen)
        return 0;
    if (srcLen)
        std::memcpy(dst, src, srcLen);
    return 1;
}

int InflateEntry(char* dst, unsigned int dstLen, const char* src, unsigned int srcLen)
{
    // Goes in as the room in dst and comes back as the bytes written, so a stream that ends early
    // fails the comparison with dstLen.
    unsigned int produced = dstLen;
    return Qt_uncompress(dst, &produced, src, srcLen) == 0 && produced == dstLen ? 1 : 0;
}

unsigned int CompressionBound(unsigned int size)
{
    // Size 100 gives 100.1, rounded up to 101, plus 12 makes 113. The fixed 12 leaves room for the
    // output of an empty input.
    const double product = double(size) * 1.001;
    return unsigned(std::ceil(product)) + 12;
}

namespace {

// Mapping pays off for large files only: unmapping thousands of small ones
// costs more than reading them.
const double kMapFrom = 16.0 * 1024 * 1024;

} // namespace

// Leaves state 0 for a file with content, 2 for an empty one and 3 for a failure; only 3 returns
// 0. The TFile stays in the task even then, and CompressTasks deletes it.
int OpenSource(COMPRESSION_TASK* task)
{
    const QFileInfo info(QPathOf(task->path));
    task->source = new TFile(task->path, 0, info.size() >= kMapFrom ? TF_MAP : 0, BS_BINARY);
    if (task->source->IsValid())
        task->state = 0;
    else // only an empty file has nothing to map; a missing or unreadable one fails
        task->state = info.isFile() && info.size() == 0 ? 2 : 3;
    return task->state != 3;
}

int DeflateFile(COMPRESSION_TASK* task)
{
    const unsigned int size = task->source ? unsigned(task->source->count) : 0;
    const unsigned int room = CompressionBound(size);
    task->packed = new BufStream(0, 0, BS_BINARY);
    if (!task->packed->Reserve(int(room)))
        return 0;
    unsigned int produced = room;
    const char* src = size ? task->source->data : "";
    if (Qt_compress(task->packed->data, &produced, src, size) != 0)
        return 0;
    // Qt_compress wrote straight into the reserved memory, so the stream's count must be set by
    // hand to the bytes really produced, not to room.
    task->packed->count = produced;
    // ZIP stores the CRC of the uncompressed content, hence the source and not the packed bytes.
    task->crc = crc32(0, size ? src : nullptr, size);
    task->compressed = 1;
    return 1;
}

// Builds id (2 bytes), size (2), version (1), CRC of the entry's plain name (4) and the UTF-8
// name. The CRC lets a reader notice that the plain name was changed later and this one no longer
// belongs to it.
void MakeUnicodePathExtra(BufStream* extra, Buffer<char>* name, const QChar* wname, int wlen)
{
    extra->iEmpty();
    extra->pos = 0;
    const unsigned short id = ZIP_UNICODE_PATH_ID;
    const unsigned short placeholder = 0;
    const unsigned char version = 1;
    const unsigned int nameCrc = crc32(0, name->data, unsigned(name->count));
    extra->iAppend(const_cast<unsigned short*>(&id), 2);
    extra->iAppend(const_cast<unsigned short*>(&placeholder), 2);
    extra->iAppend(const_cast<unsigned char*>(&version), 1);
    extra->iAppend(const_cast<unsigned int*>(&nameCrc), 4);
    Additive_QConvertUTF16toUTF8(wname, wlen, extra);
    // The UTF-8 length is known only now, so the size is patched in at offset 2. It leaves out the
    // 4 bytes of id and size: a 5-byte name gives 1 + 4 + 5 = 10.
    const unsigned short size = static_cast<unsigned short>(extra->count - 4);
    std::memcpy(extra->data + 2, &size, 2);
}

bool GetDosDateTime(const char16_t* path, unsigned short* date, unsigned short* time)
{
    const QFileInfo info(QPathOf(path));
    if (!info.exists())
        return false;
    // DOS stamps hold local time in steps of two seconds. 2024-03-05 13:45:31 packs to date 44 <<
    // 9 | 3 << 5 | 5 = 22629 and time 13 << 11 | 45 << 5 | 15 = 28079.
    const QDateTime t = info.lastModified().toLocalTime();
    const QDate d = t.date();
    const QTime c = t.time();
    *date = static_cast<unsigned short>((((d.year() - 1980) & 127) << 9) | (d.month() << 5) | d.day());
    *time = static_cast<unsigned short>((c.hour() << 11) | (c.minute() << 5) | (c.second() / 2));
    return true;
}

void DosDateTimeToFileTime(unsigned short date, unsigned short time, sl_FILETIME* ft)
{
    const QDate d((date >> 9) + 1980, (date >> 5) & 15, date & 31);
    const QTime c(time >> 11, (time >> 5) & 63, (time & 31) * 2);
    const QDateTime t(d, c, Qt::LocalTime);
    // A date word of 0, for instance, has month 0 and day 0, which is no date.
    if (!t.isValid()) { // a broken stamp gives no time rather than a wrong one
        ft->dwLowDateTime = ft->dwHighDateTime = 0;
        return;
    }
    QDateTime_to_FILETIME(&t, ft);
}

// Searches from the end of the file towards its start, because the signature may also occur in
// data or in the comment. A match counts only if the directory ends exactly where the record
// begins and the comment ends exactly at the end of the file: without a comment, a record at 1000
// needs a file of 1022 bytes.
bool CentralDirectorySpan(TFile* archive, unsigned int* begin, unsigned int* end)
{
    const long long size = archive->count;
    const char signature[4] = { 'P', 'K', 5, 6 };
    int p = archive->iGetMatch(int(size - 1), -1, signature, 4, 0, int(size));
    for (; p >= 0; p = p > 0 ? archive->iGetMatch(p - 1, -1, signature, 4, 0, int(size)) : -1) {
        if (!inside(unsigned(p), sizeof(ZIP_END_RECORD), (unsigned long long)size))
            continue;
        ZIP_END_RECORD e;
        std::memcpy(&e, archive->data + p, sizeof e);
        if ((unsigned long long)e.centralOffset + e.centralSize != (unsigned long long)p)
            continue;
        if ((unsigned long long)p + sizeof e + e.commentLength != (unsigned long long)size)
            continue;
        if (!inside(e.centralOffset, 4, (unsigned long long)size)
            || std::memcmp(archive->data + e.centralOffset, "PK\1\2", 4) != 0)
            continue;
        *begin = e.centralOffset;
        *end = unsigned(p);
        return true;
    }
    return false;
}

int FindEndRecord(TFile* archive, ZIP_CENTRAL_RECORD** first)
{
    unsigned int begin = 0;
    unsigned int end = 0;
    if (!archive || !archive->data || archive->count < 22 || !CentralDirectorySpan(archive, &begin, &end))
        return -1;
    ZIP_END_RECORD e;
    std::memcpy(&e, archive->data + end, sizeof e);
    *first = reinterpret_cast<ZIP_CENTRAL_RECORD*>(archive->data + begin);
    // This is the count the archive claims; the records themselves have not been counted.
    return e.totalEntries;
}

// Checks r, not the record it returns: after the last record the result equals limit, and the next
// call turns that into null. Pass a result through here again before reading its fields.
ZIP_CENTRAL_RECORD* NextCentralRecord(ZIP_CENTRAL_RECORD* r, const char* limit)
{
    const char* p = reinterpret_cast<const char*>(r);
    // The fixed 46 bytes must fit before the three lengths inside them may be read.
    if (p >= limit || (unsigned long long)(limit - p) < sizeof *r)
        return nullptr;
    const unsigned long long n = sizeof *r + (unsigned long long)r->nameLength + r->extraLength + r->commentLength;
    if (n > (unsigned long long)(limit - p))
        return nullptr;
    return reinterpret_cast<ZIP_CENTRAL_RECORD*>(const_cast<char*>(p) + n);
}

ZIP_LOCAL_HEADER* LocalHeaderOf(TFile* archive, const ZIP_CENTRAL_RECORD* r, unsigned int entryAreaEnd)
{
    const unsigned long long offset = r->localHeaderOffset;
    if (!inside(offset, sizeof(ZIP_LOCAL_HEADER), entryAreaEnd))
        return nullptr;
    if (std::memcmp(archive->data + offset, "PK\3\4", 4) != 0)
        return nullptr;
    return reinterpret_cast<ZIP_LOCAL_HEADER*>(archive->data + offset);
}

bool EntryDataOf(TFile* archive, const ZIP_LOCAL_HEADER* h, const ZIP_CENTRAL_RECORD* r,
                 unsigned int entryAreaEnd, ZIP_ENTRY_DATA* out)
{
    const bool descriptor = (h->flags & ZIP_FLAG_DATA_DESCRIPTOR) || (r && (r->flags & ZIP_FLAG_DATA_DESCRIPTOR));
    out->method = h->method;
    out->date = h->date;
    out->time = h->time;
    // With the descriptor flag the writer knew sizes and CRC only after the data, so the local
    // header need not hold them. Without a central record the local values are all there is.
    out->compressedSize = descriptor && r ? r->compressedSize : h->compressedSize;
    out->uncompressedSize = descriptor && r ? r->uncompressedSize : h->uncompressedSize;
    out->crc = descriptor && r ? r->crc : h->crc;
    // Uses the local header's own name and extra lengths, since the central record's extra field
    // may differ in length. A header at 100 with a 5-byte name and 14 extra bytes has its data at
    // 149.
    const unsigned long long start = (unsigned long long)(reinterpret_cast<const char*>(h) - archive->data)
                                     + sizeof *h + h->nameLength + h->extraLength;
    if (!inside(start, out->compressedSize, entryAreaEnd))
        return false;
    out->data = archive->data + start;
    return true;
}

bool GetEntryData(TFile* archive, const ZIP_LOCAL_HEADER* h, const ZIP_CENTRAL_RECORD* r,
                  unsigned int entryAreaEnd, ZIP_ENTRY_DATA* out)
{
    if (!EntryDataOf(archive, h, r, entryAreaEnd, out))
        return false;
    if (out->method == 0 && out->compressedSize != out->uncompressedSize)
        return false;
    if (out->method == 8
        && double(out->uncompressedSize) > double(out->compressedSize) * kMaxDeflateRatio + kDeflateSlack)
        return false;
    // Sizes above the signed 32-bit range do not fit the library's buffers.
    return out->uncompressedSize <= 0x7FFFFFF0u;
}

int DecodeEntry(const ZIP_ENTRY_DATA* entry, char* dst)
{
    // The range test must come first, as the method is read from the archive and indexes a table
    // of 9.
    if (entry->method > 8 || !ZipMethods[entry->method])
        return 0;
    // Gives the decoder a valid address for an empty entry, whose dst may be null.
    char spare = 0;
    char* out = entry->uncompressedSize ? dst : &spare;
    if (!ZipMethods[entry->method](out, entry->uncompressedSize, entry->data, entry->compressedSize))
        return 0;
    // Every CRC is checked, 0 included.
    return crc32(0, out, entry->uncompressedSize) == entry->crc ? 1 : 0;
}
