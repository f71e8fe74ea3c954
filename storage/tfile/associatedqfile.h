#pragma once

#include "pxprojects_tfile_export.h"

class BufStream;
class QFile;
class QString;

// The QFile that owns the mapping plugged into a stream; deleting the record
// deletes the QFile.
struct PXPROJECTS_TFILE_EXPORT ASSOCIATED_QFile
{
    ASSOCIATED_QFile(QFile* f, BufStream* s) : file(f), stream(s) {}
    ~ASSOCIATED_QFile();
    ASSOCIATED_QFile(const ASSOCIATED_QFile&) = delete;
    ASSOCIATED_QFile& operator=(const ASSOCIATED_QFile&) = delete;

    QFile* file;
    BufStream* stream;
};

// BufStream::PlugFile and BufStream::UnplugFile are defined with the registry:
// PlugFile maps read-only with TF_MAP (read-write otherwise) and records the
// QFile; UnplugFile unmaps a recorded mapping and only detaches anything else.

// The process-wide registry of mapped files; safe from any thread, created on first use.
PXPROJECTS_TFILE_EXPORT void RegisterMappedFile(QFile* file, BufStream* stream);
PXPROJECTS_TFILE_EXPORT QFile* MappedFileOf(BufStream* stream);
PXPROJECTS_TFILE_EXPORT void UnregisterMappedFile(BufStream* stream);
// 1 when some stream has the file at this path (any spelling of it) mapped.
PXPROJECTS_TFILE_EXPORT int IsFileMapped(const QString& path);
// Records in the registry (0 before its first use).
PXPROJECTS_TFILE_EXPORT int MappedFilesCount();
