#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include "pxprojectsmanagerlib_export.h"

class QImageReader;

// Decodes picture files with bounded memory. A picture above the pixel limit is decoded
// scaled down to it when its decoder scales while decoding (JPEG; PNG of 8-bit true
// colour); any other is refused before its pixels are decoded.
class PXPROJECTSMANAGERLIB_EXPORT PxPictureReader
{
public:
    // The most pixels a decoded picture holds: 16 Mi (4096 x 4096, 64 MiB in memory).
    static constexpr qint64 MaxPixels = qint64(16) * 1024 * 1024;

    // The picture's own size from its header alone, turned as the file says; invalid for
    // a file Qt cannot read. Whether it decodes, and within the limit, is not known yet.
    static QSize headerSize(const QString &path);
    // The picture, scaled down to the limit when larger; null when the file cannot be
    // read, is refused or does not decode.
    static QImage read(const QString &path);
    // True when the whole picture decodes. Where the format allows, the check decodes at
    // a small size, so checking costs little memory.
    static bool decodes(const QString &path);
    // size scaled down, keeping its aspect ratio, to hold at most limit pixels.
    static QSize boundedSize(const QSize &size, qint64 limit = MaxPixels);

private:
    // Prepares reader to decode at most limit pixels; false when it cannot.
    static bool prepare(QImageReader &reader, qint64 limit);
};
