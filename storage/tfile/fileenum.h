#pragma once

#include "buffer.h"
#include "bufstream.h"
#include "filequeries.h"
#include "ptrarray.h"
#include "pxprojects_tfile_export.h"

class QString;
class WString;

#pragma pack(push, 1)
// One enumerated entry, laid out as the find-data record of the family's
// original platform; only the first six fields are filled.
struct sl_WIN32_FIND_DATA
{
    unsigned int dwFileAttributes;
    sl_FILETIME ftCreationTime;
    sl_FILETIME ftLastAccessTime;
    sl_FILETIME ftLastWriteTime;
    unsigned int nFileSizeHigh;
    unsigned int nFileSizeLow;
    unsigned int dwReserved0;
    unsigned int dwReserved1;
    char16_t cFileName[260];
    char16_t cAlternateFileName[14];
};
#pragma pack(pop)

// Called once per entry with its record and full path; non-zero stops the enumeration.
typedef int (*EnumFilesCallback)(sl_WIN32_FIND_DATA* record, char16_t* path, void* user);

PXPROJECTS_TFILE_EXPORT int EnumFilesEx(const char16_t* path, int recurse, EnumFilesCallback callback,
                                        void* user, int folders);
PXPROJECTS_TFILE_EXPORT int CollectPath(sl_WIN32_FIND_DATA* record, char16_t* path, void* user);
PXPROJECTS_TFILE_EXPORT int ListFiles(const char16_t* path, int recurse, PtrArray<WString>* out);
PXPROJECTS_TFILE_EXPORT int ListSubdirectories(const char16_t* path, int recurse, PtrArray<WString>* out);
PXPROJECTS_TFILE_EXPORT int FindFile(const char16_t* dir, const char16_t* name, int recurse,
                                     Buffer<char16_t>* out);
PXPROJECTS_TFILE_EXPORT double DirectorySize(const char16_t* dir, int recurse);
PXPROJECTS_TFILE_EXPORT void CleanDirectory(BufStream* dir, int recurse, int removeFolders);
PXPROJECTS_TFILE_EXPORT bool RemoveDirectory(const char16_t* path);
PXPROJECTS_TFILE_EXPORT bool RemoveDirRecursively(const QString& path);
