#pragma once

#include "pxprojects_strings_export.h"

class IndifferentBuffer;
class BufStream;
class QChar;
class QString;
template <typename T> class Buffer;
template <typename T> class PtrArray;
class WString;
class QStringList;

// Wide strings of the storage libraries are zero-terminated UTF-16 arrays.
// Every function that returns a string returns a new array; its owner frees
// it with array delete.

// A new copy of s (null for a null s).
PXPROJECTS_STRINGS_EXPORT char16_t* String(const char16_t* s);
// A new zero-terminated copy of the first n units of s.
PXPROJECTS_STRINGS_EXPORT char16_t* StringN(const char16_t* s, int n);
// The n 8-bit characters of s, each widened to one unit.
PXPROJECTS_STRINGS_EXPORT char16_t* ASCII_StringN(const char* s, int n);
// The bytes of b read as UTF-16 units (an odd last byte is dropped).
PXPROJECTS_STRINGS_EXPORT char16_t* StringFromBuffer(IndifferentBuffer* b);

// Units of the code page's n bytes into dst; the caller writes the terminator.
// Code pages without a table of their own are read as Latin-1.
PXPROJECTS_STRINGS_EXPORT void ConvertCharByCodePage(char16_t* dst, const char* src, int n, int codePage);
// One byte of the code page for a unit; '?' when the code page cannot show it.
PXPROJECTS_STRINGS_EXPORT char UnitToCodePageByte(char16_t unit, int codePage);

// Units compared after Unicode case folding: 0 equal, <0 a first, >0 b first.
PXPROJECTS_STRINGS_EXPORT int sl_wcsicmp(const char16_t* a, const char16_t* b);
// 0 when the first n units are equal (stopping at a zero unit).
PXPROJECTS_STRINGS_EXPORT int sl_wcsncmp(const char16_t* a, const char16_t* b, unsigned n);
// Copies src with its terminator into dst; returns dst.
PXPROJECTS_STRINGS_EXPORT char16_t* sl_wcscpy(char16_t* dst, const char16_t* src);

// Inserts one code-page byte per unit at the stream's position (n = -1: up
// to the terminator), moving the position past them; no terminator.
PXPROJECTS_STRINGS_EXPORT void put_WCHAR_as_byte(BufStream* s, const char16_t* text, int n, int codePage);

// dst becomes the UTF-16 form of the n UTF-8 bytes of src (no terminator).
PXPROJECTS_STRINGS_EXPORT void QConvertUTF8toUTF16(const char* src, int n, Buffer<QChar>* dst);
// Appends the UTF-8 form of the n units of src to dst (no terminator).
PXPROJECTS_STRINGS_EXPORT void Additive_QConvertUTF16toUTF8(const QChar* src, int n, Buffer<char>* dst);

// One QString per WString of src, appended to dst in order.
PXPROJECTS_STRINGS_EXPORT void QListByWList(QStringList* dst, const PtrArray<WString>* src);
// One new WString per QString of src, appended to dst (which owns them).
PXPROJECTS_STRINGS_EXPORT void WListByQList(PtrArray<WString>* dst, const QStringList* src);
