#pragma once

#include "buffer.h"
#include "outputformats.h"
#include "point2.h"
#include "pxprojects_tbuf_export.h"

// Number text of the streams, always in the C locale's style (decimal point ".").
// Status results: 0 a number was read, 1 nothing to read, 2 out of range.

// Writes the digits of value in radix 2..16 (another radix means 10) into buf, which
// must hold 34 characters; returns buf.
PXPROJECTS_TBUF_EXPORT char *sl_itoa(int value, char *buf, int radix);
// Append a number's text at the end of out; return the number of characters appended.
PXPROJECTS_TBUF_EXPORT int INTtoA(Buffer<char> &out, int value, INT_FORMAT format, int bytes);
PXPROJECTS_TBUF_EXPORT int TtoA(Buffer<char> &out, double x, OUTPUT_FORMATS *formats);
PXPROJECTS_TBUF_EXPORT int TtoA(Buffer<char> &out, point2<int> p, OUTPUT_FORMATS *formats);

PXPROJECTS_TBUF_EXPORT int AtoT(char *text, char **end, double &value);
PXPROJECTS_TBUF_EXPORT int AtoT(char16_t *text, char16_t **end, double &value);
PXPROJECTS_TBUF_EXPORT double sl_wcstod(const char16_t *text, char16_t **end);
PXPROJECTS_TBUF_EXPORT int sl_wcslen(const char16_t *text);
