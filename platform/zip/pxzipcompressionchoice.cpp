#include "pxzipcompressionchoice.h"

#include <QFile>
#include <cstring>
#include <zlib.h>

namespace {
struct Signature {
    int offset;
    const char *bytes;
    int size;
};

// Formats whose content is already compressed.
const Signature PackedSignatures[] = {
    { 0, "\x89PNG\r\n\x1a\n", 8 }, // PNG
    { 0, "\xff\xd8\xff", 3 },      // JPEG
    { 0, "GIF8", 4 },              // GIF
    { 8, "WEBP", 4 },              // WebP in RIFF
    { 0, "PK\x03\x04", 4 },        // zip: native documents, office files
    { 0, "\x1f\x8b", 2 },          // gzip
    { 0, "BZh", 3 },               // bzip2
    { 0, "\xfd" "7zXZ", 5 },       // xz
    { 0, "7z\xbc\xaf\x27\x1c", 6 },// 7-Zip
    { 0, "ID3", 3 },               // MP3 with tags
    { 0, "OggS", 4 },              // Ogg
    { 0, "fLaC", 4 },              // FLAC
    { 4, "ftyp", 4 },              // MP4, MOV
    { 0, "\x1a\x45\xdf\xa3", 4 },  // Matroska, WebM
    { 0, "CWS", 3 },               // Flash, zlib-compressed
    { 0, "ZWS", 3 },               // Flash, LZMA-compressed
};

// Below this a sample tells nothing, and the entry costs nothing to deflate.
const int MinimumSample = 512;
// The sample must shrink by at least this share for deflating to be worth it.
const double MinimumGain = 0.02;
}

bool PxZipCompressionChoice::shouldStore(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false; // packing reports the failure
    return shouldStoreHead(file.read(SampleSize));
}

bool PxZipCompressionChoice::shouldStoreHead(const QByteArray &head)
{
    return head.size() >= MinimumSample && hasPackedSignature(head) && !sampleShrinks(head);
}

bool PxZipCompressionChoice::hasPackedSignature(const QByteArray &head)
{
    for (const Signature &signature : PackedSignatures) {
        if (head.size() >= signature.offset + signature.size
            && std::memcmp(head.constData() + signature.offset, signature.bytes, size_t(signature.size)) == 0)
            return true;
    }
    return false;
}

// A file of such a format may still be stored loosely (a PNG without
// compression, a zip of stored entries): a quick deflate of its start decides.
bool PxZipCompressionChoice::sampleShrinks(const QByteArray &head)
{
    uLongf packedSize = compressBound(uLong(head.size()));
    QByteArray packed(int(packedSize), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef *>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef *>(head.constData()), uLong(head.size()), 1) != Z_OK)
        return true;
    return double(packedSize) < head.size() * (1.0 - MinimumGain);
}
