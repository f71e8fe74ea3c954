#pragma once

#include "pxprojects_zlibzip_export.h"

// Raw deflate streams (no zlib header or trailer), as zip entries hold them.
// Every function is reentrant: zip jobs call them from several threads at once.

// Compresses srcLen bytes into dst, which has room for *dstLen bytes. Returns 0
// and sets *dstLen to the bytes produced; non-zero when dst is too small or
// the compressor fails.
PXPROJECTS_ZLIBZIP_EXPORT int Qt_compress(char* dst, unsigned int* dstLen, const char* src,
                                          unsigned int srcLen);

// Decompresses one whole raw deflate stream into dst (room for *dstLen bytes).
// Returns 0 when the stream ended within dst, with *dstLen set to the bytes
// produced; non-zero for damaged data or output that would not fit.
PXPROJECTS_ZLIBZIP_EXPORT int Qt_uncompress(char* dst, unsigned int* dstLen, const char* src,
                                            unsigned int srcLen);

// Takes one block of inflated output; false stops the inflating.
typedef bool (*QtInflateSink)(void* context, const char* data, unsigned int length);

// Inflates one whole raw deflate stream block by block: each block of at most
// blockLen bytes is made in block and handed to sink, so memory stays bounded
// whatever the output's size. No more than maxOutput bytes are inflated in
// all. Returns 0 when the stream ended and sink took every block; non-zero for
// damaged or truncated data, output beyond maxOutput, or when sink refused.
PXPROJECTS_ZLIBZIP_EXPORT int Qt_uncompressBlocks(const char* src, unsigned int srcLen, char* block,
                                                  unsigned int blockLen, QtInflateSink sink, void* context,
                                                  unsigned long long maxOutput = ~0ULL);

// The CRC-32 of the zip format, continued from start (0 for a new one).
PXPROJECTS_ZLIBZIP_EXPORT unsigned int crc32(unsigned int start, const void* buf, unsigned int len);

