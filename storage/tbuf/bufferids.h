#pragma once

#include "buffer.h"
#include "pxprojects_tbuf_export.h"

// The smallest id from first on that ids does not hold (ids distinct, none below first).
PXPROJECTS_TBUF_EXPORT int FindFreeId_Ex(Buffer<int> *ids, int first, int sort);
// Makes ids exactly first, first + 1, ..., first + n - 1.
PXPROJECTS_TBUF_EXPORT void StandardFillEx(Buffer<int> *ids, int n, int first);
