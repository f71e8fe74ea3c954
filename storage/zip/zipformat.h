#pragma once

#include <QDateTime>

#include "bufstream.h"
#include "filequeries.h"
#include "objectarray.h"
#include "pxprojects_zip_export.h"

class QChar;
class TFile;
struct COMPRESSION_TASK;

// The records of the archives this library writes and reads, little-endian
// and without gaps.
#pragma pack(push, 1)
struct ZIP_LOCAL_HEADER
{
    unsigned int signature;
    unsigned short versionNeeded;
    unsigned short flags;
    unsigned short method;
    unsigned short time;
    unsigned short date;
    unsigned int crc;
    unsigned int compressedSize;
    unsigned int uncompressedSize;
    unsigned short nameLength;
    unsigned short extraLength;
};

struct ZIP_CENTRAL_RECORD
{
    unsigned int signature;
    unsigned short versionMadeBy;
    unsigned short versionNeeded;
    unsigned short flags;
    unsigned short method;
    unsigned short time;
    unsigned short date;
    unsigned int crc;
    unsigned int compressedSize;
    unsigned int uncompressedSize;
    unsigned short nameLength;
    unsigned short extraLength;
    unsigned short commentLength;
    unsigned short diskStart;
    unsigned short internalAttributes;
    unsigned int externalAttributes;
    unsigned int localHeaderOffset;
};

struct ZIP_END_RECORD
{
    unsigned int signature;
    unsigned short disk;
    unsigned short centralDisk;
    unsigned short entriesOnDisk;
    unsigned short totalEntries;
    unsigned int centralSize;
    unsigned int centralOffset;
    unsigned short commentLength;
};
#pragma pack(pop)

static_assert(sizeof(ZIP_LOCAL_HEADER) == 30, "local header is 30 bytes");
static_assert(sizeof(ZIP_CENTRAL_RECORD) == 46, "central record is 46 bytes");
static_assert(sizeof(ZIP_END_RECORD) == 22, "end record is 22 bytes");

enum : unsigned int {
    ZIP_LOCAL_SIGNATURE = 0x04034B50,
    ZIP_CENTRAL_SIGNATURE = 0x02014B50,
    ZIP_END_SIGNATURE = 0x06054B50
};

enum : unsigned short {
    ZIP_FLAG_DATA_DESCRIPTOR = 0x0008,
    ZIP_FLAG_UTF8 = 0x0800,
    ZIP_UNICODE_PATH_ID = 0x7075
};

// Archive writing flags (ZipArchiveWriter).
enum { ZIP_WRITE_UNICODE_EXTRA = 1, ZIP_WRITE_BASE_NAMES = 2 };

// What one entry's data is, checked against the archive it lies in.
struct ZIP_ENTRY_DATA
{
    const char* data;
    unsigned int compressedSize;
    unsigned int uncompressedSize;
    unsigned int crc;
    unsigned short method;
    unsigned short date;
    unsigned short time;
};

// A decoder of one compression method: 1 when dst (dstLen bytes) was filled
// exactly from src, 0 otherwise.
typedef int (*ZIP_DECODER)(char* dst, unsigned int dstLen, const char* src, unsigned int srcLen);
PXPROJECTS_ZIP_EXPORT extern const ZIP_DECODER ZipMethods[9];
PXPROJECTS_ZIP_EXPORT int StoredCopy(char* dst, unsigned int dstLen, const char* src, unsigned int srcLen);
PXPROJECTS_ZIP_EXPORT int InflateEntry(char* dst, unsigned int dstLen, const char* src, unsigned int srcLen);

// ceil(size * 1.001) + 12: room for the deflate output of size bytes.
PXPROJECTS_ZIP_EXPORT unsigned int CompressionBound(unsigned int size);
// Opens the task's source file; 0 when it exists but cannot be read, or is missing.
PXPROJECTS_ZIP_EXPORT int OpenSource(COMPRESSION_TASK* task);
// Deflates the task's whole source into its packed stream; 1 on success.
PXPROJECTS_ZIP_EXPORT int DeflateFile(COMPRESSION_TASK* task);

PXPROJECTS_ZIP_EXPORT void MakeUnicodePathExtra(BufStream* extra, Buffer<char>* name, const QChar* wname,
                                                int wlen);
PXPROJECTS_ZIP_EXPORT bool GetDosDateTime(const char16_t* path, unsigned short* date, unsigned short* time);
PXPROJECTS_ZIP_EXPORT void DosDateTimeToFileTime(unsigned short date, unsigned short time, sl_FILETIME* ft);

// The entry count of the archive's end record and its first central record,
// or -1 when no end record passes every check.
PXPROJECTS_ZIP_EXPORT int FindEndRecord(TFile* archive, ZIP_CENTRAL_RECORD** first);
// The central directory's span [*begin, *end) inside the archive; false without an end record.
PXPROJECTS_ZIP_EXPORT bool CentralDirectorySpan(TFile* archive, unsigned int* begin, unsigned int* end);
// The next record after r, or null when r or the next one would leave [.., limit).
PXPROJECTS_ZIP_EXPORT ZIP_CENTRAL_RECORD* NextCentralRecord(ZIP_CENTRAL_RECORD* r, const char* limit);
// The local header of a central record, or null when it is not a whole local
// header inside the archive's entry area.
PXPROJECTS_ZIP_EXPORT ZIP_LOCAL_HEADER* LocalHeaderOf(TFile* archive, const ZIP_CENTRAL_RECORD* r,
                                                      unsigned int entryAreaEnd);
// Fills out from a local header (sizes and CRC from the central record when
// the entry was written with a data descriptor). False when the data would
// leave the entry area.
PXPROJECTS_ZIP_EXPORT bool EntryDataOf(TFile* archive, const ZIP_LOCAL_HEADER* h, const ZIP_CENTRAL_RECORD* r,
                                       unsigned int entryAreaEnd, ZIP_ENTRY_DATA* out);
// EntryDataOf, and false too when the entry's sizes cannot be true.
PXPROJECTS_ZIP_EXPORT bool GetEntryData(TFile* archive, const ZIP_LOCAL_HEADER* h, const ZIP_CENTRAL_RECORD* r,
                                        unsigned int entryAreaEnd, ZIP_ENTRY_DATA* out);
// Decodes an entry into dst (exactly uncompressedSize bytes) and checks its CRC; 1 on success.
PXPROJECTS_ZIP_EXPORT int DecodeEntry(const ZIP_ENTRY_DATA* entry, char* dst);

// Takes one block of an entry's content; false stops the decoding.
typedef bool (*ZIP_SINK)(void* context, const char* data, unsigned int length);
// Decodes an entry block by block into sink, so memory stays bounded whatever
// the entry's size; 1 when it gave exactly uncompressedSize bytes (never more
// reach the sink) and its CRC matches. The sink may have taken blocks of a
// failed entry. No more than one byte beyond the declared size is inflated;
// *verdict, when given, gets the ZipEntryCheck::Verdict of the entry.
PXPROJECTS_ZIP_EXPORT int StreamEntry(const ZIP_ENTRY_DATA* entry, ZIP_SINK sink, void* context,
                                      int* verdict = nullptr);
