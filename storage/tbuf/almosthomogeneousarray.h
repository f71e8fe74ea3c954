#pragma once

#include "bufstream.h"
#include "pxprojects_tbuf_export.h"

// A compact form for arrays of at most 65,535 atoms in which most atoms share one
// value: the distinct values once, the dominant one's index, and the exceptions.
// The atom size is not stored: writer and reader must agree on it.
PXPROJECTS_TBUF_EXPORT void SaveShortAlmostHomogeneousArray(IndifferentBuffer *array, BufStream *stream);

// Reads the form at the stream's position into array (replacing its content) and
// returns 1. A short or malformed form returns 0 and leaves the array and the
// stream's position as they were.
PXPROJECTS_TBUF_EXPORT int ReadShortAlmostHomogeneousArray(IndifferentBuffer *array, BufStream *stream);
