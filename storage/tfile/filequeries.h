#pragma once

#include "pxprojects_tfile_export.h"

class QDateTime;
class QFileInfo;
class QString;

#pragma pack(push, 1)
// A file time as 100-ns intervals since 1601-01-01 00:00 UTC, low word first.
struct sl_FILETIME
{
    unsigned int dwLowDateTime;
    unsigned int dwHighDateTime;
};
#pragma pack(pop)

// Attribute bits derived from the file system (hidden: a leading dot).
enum : unsigned int {
    SL_ATTR_READONLY = 0x01,
    SL_ATTR_HIDDEN = 0x02,
    SL_ATTR_DIRECTORY = 0x10,
    SL_ATTR_NORMAL = 0x80
};

// What a path names on disk.
enum {
    PATH_PARENT_MISSING = 0,
    PATH_FOLDER = 1,
    PATH_FILE = 2,
    PATH_FREE = 3,
    PATH_ROOT_PARENT = 4,
    PATH_BAD = 5
};

PXPROJECTS_TFILE_EXPORT int WhatAboutPath(const char16_t* path);
PXPROJECTS_TFILE_EXPORT int IsGoodPath(const char16_t* path);
PXPROJECTS_TFILE_EXPORT bool MakePath(const char16_t* path);
PXPROJECTS_TFILE_EXPORT bool MakeFilePath(const char16_t* path);
PXPROJECTS_TFILE_EXPORT double FileSize(const char16_t* path);
PXPROJECTS_TFILE_EXPORT double FileSize(const char16_t* dir, const char16_t* name);
PXPROJECTS_TFILE_EXPORT bool DeleteFile(const char16_t* path);
PXPROJECTS_TFILE_EXPORT double SL_GetDiskFreeSpace(const char16_t* path);

PXPROJECTS_TFILE_EXPORT void QDateTime_to_FILETIME(const QDateTime* t, sl_FILETIME* ft);
// The reverse, to the millisecond; an invalid time for a null or zero ft.
PXPROJECTS_TFILE_EXPORT QDateTime FILETIME_to_QDateTime(const sl_FILETIME* ft);
PXPROJECTS_TFILE_EXPORT void FillSurrogateFileAttr(unsigned int* attr, const QFileInfo* info);
