#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>
#include "pxpicturereaderlib_export.h"

class QImageReader;

// Decodes picture files with bounded memory and time. A picture above the pixel limit is
// decoded scaled down to it when its decoder scales while decoding (JPEG; PNG of 8-bit
// true colour) and it is at most MaxScaleDown times the limit; any other is refused
// before its pixels are decoded.
class PXPICTUREREADERLIB_EXPORT PxPictureReader
{
public:
    // The most pixels a decoded picture holds: 16 Mi (4096 x 4096, 64 MiB in memory).
    static constexpr qint64 MaxPixels = qint64(16) * 1024 * 1024;
    // The programs' own pictures (skins, icons, dialog pictures) are far smaller than
    // page pictures; a replaced one costs at most 256 KiB this way.
    static constexpr qint64 InterfacePixels = qint64(256) * 256;
    // How many times the limit a picture may be for decoding it scaled down: decoding
    // still reads every pixel, and JPEG decoders scale by no more than 1/8 a side.
    static constexpr qint64 MaxScaleDown = 8 * 8;

    // The picture's own size from its header alone, turned as the file says; invalid for
    // a file Qt cannot read. Whether it decodes, and within the limit, is not known yet.
    static QSize headerSize(const QString &path);
    // The picture, scaled down to the limit when larger; null when the file cannot be
    // read, is refused or does not decode.
    static QImage read(const QString &path, qint64 limit = MaxPixels);
    static QPixmap pixmap(const QString &path, qint64 limit = MaxPixels);
    // The picture scaled down to size (aspect ratio ignored, smooth) when size is smaller
    // both ways than the picture as read() decodes it, without keeping the whole picture;
    // otherwise as read().
    static QImage readScaledDown(const QString &path, const QSize &size, qint64 limit = MaxPixels);
    // An icon of the programs' own look, bounded by InterfacePixels. SVG files stay
    // vector icons, drawn at the size they are shown at.
    static QIcon icon(const QString &path);
    // True when the whole picture decodes. Where the format allows, the check decodes at
    // a small size, so checking costs little memory.
    static bool decodes(const QString &path);
    // size scaled down, keeping its aspect ratio, to hold at most limit pixels.
    static QSize boundedSize(const QSize &size, qint64 limit = MaxPixels);

private:
    static QSize headerSize(QImageReader &reader);
    // Prepares reader to decode at most limit pixels; false when it cannot.
    static bool prepare(QImageReader &reader, qint64 limit);
};
