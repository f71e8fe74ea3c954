#pragma once

#include "buffer.h"
#include "ptrarray.h"
#include "pxprojects_tfile_export.h"

class QString;
class WString;

// Paths are zero-terminated UTF-16 strings; '\\' and '/' both separate.

PXPROJECTS_TFILE_EXPORT char16_t* find_path_separatorL(const char16_t* p, char16_t* found);
PXPROJECTS_TFILE_EXPORT char16_t* find_path_separatorR(const char16_t* p, char16_t* found);
// dst takes the first n units of p (n = -1: all), every '\\' turned into '/'.
PXPROJECTS_TFILE_EXPORT void SetQPath(QString* dst, const char16_t* p, int n);
PXPROJECTS_TFILE_EXPORT char16_t* GetFileExtension(Buffer<char16_t>* ext, const char16_t* p, int n);
PXPROJECTS_TFILE_EXPORT void BreakPathRestToSections(const char16_t* p, PtrArray<WString>* sections,
                                                     Buffer<char16_t>* ext);
// 1 when both name the same path: '\\' and '/' are one separator, letters
// compare exactly, and two spellings that differ only in letter case count as
// one path only when both exist as the same file (a case-insensitive mount).
PXPROJECTS_TFILE_EXPORT int SamePath(const char16_t* a, const char16_t* b);
PXPROJECTS_TFILE_EXPORT int RelativePathToAbsolutePath(Buffer<char16_t>* rel, const char16_t* base);
PXPROJECTS_TFILE_EXPORT char16_t* CopyDirectoryPath(const QString& dir, int withSeparator,
                                                    const char16_t* tail);
PXPROJECTS_TFILE_EXPORT WString* DocName(const char16_t* path);

// Units before the terminator (0 for a null path).
PXPROJECTS_TFILE_EXPORT int PathLength(const char16_t* p);
// The path as the file system takes it: a QString with '/' separators.
PXPROJECTS_TFILE_EXPORT QString QPathOf(const char16_t* p);
// A QString's zero-terminated units, valid while the string lives unchanged.
PXPROJECTS_TFILE_EXPORT char16_t* UnitsOf(const QString& s);
