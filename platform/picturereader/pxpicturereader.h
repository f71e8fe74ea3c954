#pragma once

#include <QAtomicInt>
#include <QCoreApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>
#include "pxpicturereaderlib_export.h"

class QImageReader;

// Decodes picture files with bounded memory. A picture above the pixel limit is decoded
// scaled down to it: by its decoder while decoding (JPEG at the smallest of its scales that
// holds the picture, PNG of 8-bit colour, SVG) when it is at most MaxScaleDown times the
// limit; by decoding it whole in its own pixels first (grey and palette PNG, BMP, GIF, ...)
// when that whole picture is small enough in bytes. Any other is refused before its pixels
// are decoded, and the refusal says why (refusalText). A drawing (SVG, told by its content)
// is read through PxDrawing: the XML rules measure its text before Qt's SVG reader parses
// any of it, its plan comes from its outermost element alone, and one of much text is
// decoded apart like a large picture.
class PXPICTUREREADERLIB_EXPORT PxPictureReader
{
    Q_DECLARE_TR_FUNCTIONS(PxPictureReader)
public:
    // The most pixels a decoded picture holds: 16 Mi (4096 x 4096, 64 MiB in memory).
    static constexpr qint64 MaxPixels = qint64(16) * 1024 * 1024;
    // The programs' own pictures (skins, icons, dialog pictures) are far smaller than
    // page pictures; a replaced one costs at most 256 KiB this way.
    static constexpr qint64 InterfacePixels = qint64(256) * 256;
    // How many times the limit a picture may be for decoding it scaled down: decoding
    // still reads every pixel, and JPEG decoders scale by no more than 1/8 a side.
    static constexpr qint64 MaxScaleDown = 8 * 8;
    // A picture its decoder cannot read smaller is decoded whole in its own pixels when
    // they take at most this many bytes and it has at most MaxWholeScaleDown times the
    // limit's pixels: a grey or 16-colour A3 page scanned at 600 dpi, not a 32-bit one.
    static constexpr qint64 MaxWholeBytes = qint64(128) * 1024 * 1024;
    static constexpr qint64 MaxWholeScaleDown = 8;
    // Pictures of at most this many pixels decode in a small part of a second: they may be
    // decoded where they are asked for; larger ones are decoded apart (PxPictureJob).
    static constexpr qint64 QuickPixels = qint64(4) * 1024 * 1024;

    // NotRead: a drawing (SVG) whose text the XML rules refuse, or that is damaged (PxDrawing).
    enum Refusal { NotRefused, NotAPicture, SizeUnknown, TooLarge, DoesNotDecode, NotRead };
    enum Way { DecodedWhole, ScaledByDecoder, ScaledAfterDecoding };

    // What decoding a picture takes, told by its header alone (or, from check(), by
    // decoding it too).
    struct Plan
    {
        Refusal refusal = NotAPicture;
        Way way = DecodedWhole;
        QSize size;            // the picture's own size, as stored
        QSize decodedSize;     // the size read() gives it
        QString kind;          // its format and pixels, for messages: "PNG, 8-bit grey"
        qint64 mostPixels = 0; // the most pixels a picture of its kind may have
        bool drawing = false;  // an SVG picture, whose text is read through PxDrawing
        qint64 textBytes = 0;  // the bytes of a drawing's text
        QString reason;        // why a drawing was not read (NotRead), in the user's language
        bool isRefused() const { return refusal != NotRefused; }
        // Refused, or small enough to be decoded at once wherever it is asked for: a drawing
        // also of little enough text (PxDrawing::QuickBytes).
        bool isQuick() const;
    };

    static Plan plan(const QString &path, qint64 limit = MaxPixels);
    static Plan planData(const QByteArray &bytes, qint64 limit = MaxPixels);
    // The plan of the picture in path once decoded whole: refused with DoesNotDecode when
    // its data is broken. Where the format allows, the check decodes at a small size. The
    // last few answers are kept for files that have not changed since.
    static Plan check(const QString &path, const QAtomicInt *stop = nullptr);
    // Why plan's picture is refused, in the user's language: its size and kind where
    // known. Empty when it is not refused.
    static QString refusalText(const Plan &plan);

    // The picture's own size from its header alone, turned as the file says; invalid for
    // a file Qt cannot read. Whether it decodes, and within the limit, is not known yet.
    // quick, when given, tells whether the picture may be decoded wherever it is asked for
    // (Plan::isQuick: few pixels, and for a drawing little text).
    static QSize headerSize(const QString &path, bool *quick = nullptr);
    // The picture, scaled down to the limit when larger; null when the file cannot be
    // read, is refused or does not decode.
    static QImage read(const QString &path, qint64 limit = MaxPixels);
    static QImage readData(const QByteArray &bytes, qint64 limit = MaxPixels);
    static QPixmap pixmap(const QString &path, qint64 limit = MaxPixels);
    // The picture scaled down to size (aspect ratio ignored, smooth) when size is smaller
    // both ways than the picture as read() decodes it, without keeping the whole picture;
    // otherwise as read().
    static QImage readScaledDown(const QString &path, const QSize &size, qint64 limit = MaxPixels);
    // As readScaledDown for the picture in path, or in bytes when path is empty; a null
    // picture soon after stop is set.
    static QImage decode(const QString &path, const QByteArray &bytes, const QSize &size, qint64 limit,
                         const QAtomicInt *stop);
    // An icon of the programs' own look, bounded by InterfacePixels. SVG files stay
    // vector icons, drawn at the size they are shown at.
    static QIcon icon(const QString &path);
    // True when the whole picture decodes (check()).
    static bool decodes(const QString &path);
    // size scaled down, keeping its aspect ratio, to hold at most limit pixels.
    static QSize boundedSize(const QSize &size, qint64 limit = MaxPixels);
    // Pictures whose pixels the reader began to decode in this process, on any thread: a
    // picture refused by its header is not among them.
    static int decodesBegun();

private:
    static QSize headerSize(QImageReader &reader);
};
