#pragma once

#include "compressiontask.h"
#include "decompressiontask.h"
#include "objectarray.h"
#include "ptrarray.h"
#include "pxprojects_zip_export.h"
#include "tfile.h"
#include "zipunfoldnode.h"

class WString;
class ZipArchiveWriter;
struct ZIP_STATISTICS_EX;

// What a packing has prepared: the path the archive is saved to and the
// files to pack.
struct PXPROJECTS_ZIP_EXPORT ZIP_PACKING
{
    ZIP_PACKING();
    ~ZIP_PACKING();
    ZIP_PACKING(const ZIP_PACKING&) = delete;
    ZIP_PACKING& operator=(const ZIP_PACKING&) = delete;

    char16_t* archivePath;
    ObjectArray<COMPRESSION_TASK>* tasks;
    double totalBytes;
};

// What an extraction has prepared: the mapped archive, the name tree and one
// task per file entry. The archive has passed the guard every read of an
// archive passes (ZipEntryCheck); when it did not, refusal says why.
struct PXPROJECTS_ZIP_EXPORT ZIP_EXTRACTION
{
    ZIP_EXTRACTION();
    ~ZIP_EXTRACTION();
    ZIP_EXTRACTION(const ZIP_EXTRACTION&) = delete;
    ZIP_EXTRACTION& operator=(const ZIP_EXTRACTION&) = delete;

    TFile* archive;
    ZIP_UNFOLD_NODE* tree;
    ObjectArray<DECOMPRESSION_TASK>* tasks;
    unsigned int entryAreaEnd; // where the central directory starts
    double totalBytes;
    int refusal; // the ZipEntryCheck::Verdict that refused the archive whole
};

PXPROJECTS_ZIP_EXPORT int PackFolder(const char16_t* folder, const char16_t* archive, int namesRelative,
                                     int background, int* jobId);
PXPROJECTS_ZIP_EXPORT int PackFileList(const QStringList* files, const char16_t* archive, int background,
                                       int* jobId);
PXPROJECTS_ZIP_EXPORT int UnpackArchive(const char16_t* archive, const char16_t* folder, int background,
                                        int* jobId);

// Every file below folder; *namePrefix gets the units to drop for entry names.
PXPROJECTS_ZIP_EXPORT int CollectFolder(const char16_t* folder, int namesRelative, PtrArray<WString>* files,
                                        int* namePrefix);
PXPROJECTS_ZIP_EXPORT int PrepareArchive(PtrArray<WString>* files, const char16_t* archive, ZIP_PACKING* out);
PXPROJECTS_ZIP_EXPORT int PrepareExtraction(const char16_t* archive, const char16_t* folder, ZIP_EXTRACTION* out);

// The loops: 0, 3 (a file failed) or 5 (cancelled before the last file);
// packing also 1 (ZIP_TARGET_UNUSABLE) when the writer refuses an entry.
// Each packed file goes to writer as soon as it is deflated.
PXPROJECTS_ZIP_EXPORT int CompressTasks(ObjectArray<COMPRESSION_TASK>* tasks, ZIP_STATISTICS_EX* job,
                                        int background, ZipArchiveWriter* writer);
PXPROJECTS_ZIP_EXPORT int ExtractTasks(ObjectArray<DECOMPRESSION_TASK>* tasks, unsigned int entryAreaEnd,
                                       TFile* archive, ZIP_STATISTICS_EX* job, int background);
// Compresses and writes the archive file by file; it is put in place only
// when every file was packed.
PXPROJECTS_ZIP_EXPORT int RunPacking(ZIP_PACKING* packing, int namePrefix, int flags, ZIP_STATISTICS_EX* job,
                                     int background);
