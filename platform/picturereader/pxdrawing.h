#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QSize>
#include <QString>
#include "pxpicturereaderlib_export.h"
#include "pxxmlrefusal.h"

class QIODevice;
class QSvgRenderer;

// A drawing (an SVG picture, plain or gzip-compressed) from elsewhere, read through the
// XML rules: its text is measured as it streams by, against the bounds of its size,
// before Qt's SVG renderer parses any of it. The renderer compares every attribute of an
// element with the others, expands entities and builds a node of a few hundred bytes for
// every element, so a hostile text could keep it busy for minutes or fill the memory.
class PXPICTUREREADERLIB_EXPORT PxDrawing
{
    Q_DECLARE_TR_FUNCTIONS(PxDrawing)
public:
    // Bytes of the text of the largest drawing read (a compressed one as inflated):
    // real drawings run to tens of MB, and the renderer holds several times their text.
    static constexpr qint64 MaxBytes = qint64(64) * 1024 * 1024;
    // The programs' own drawings (skins, icons, handles) are a few KB.
    static constexpr qint64 InterfaceBytes = qint64(1024) * 1024;
    // A drawing of at most this many bytes of text is read in a small part of a second: it
    // may be read where it is asked for; a larger one is read apart (PxPictureJob).
    static constexpr qint64 QuickBytes = qint64(256) * 1024;
    // How much of a text's start rootSize() reads.
    static constexpr qint64 HeadBytes = qint64(64) * 1024;

    // True for the first bytes of a gzip stream.
    static bool isCompressed(const QByteArray &head);
    // Bytes of the text of the drawing in device from its position, told without reading
    // it: its size, or for a compressed one the size its stream gives for it inflated. The
    // position is kept.
    static qint64 textSize(QIODevice *device);
    static qint64 textSize(const QByteArray &bytes);
    // The size the drawing's outermost element gives it, as Qt's renderer reads it, from the
    // start of its text alone, told by the XML rules as they measure it; invalid when that
    // element leaves it to what the drawing holds (or the start cannot be read that way).
    // The position is kept.
    static QSize rootSize(QIODevice *device);

    // The drawing's text from device's position to its end, inflated when compressed and
    // measured as it is read, of at most most bytes. Empty when it is refused (why tells
    // the bound it crossed) or its compressed stream is damaged (why stays null).
    // rootSize, when given, gets the size rootSize() tells, from the same reading.
    static QByteArray read(QIODevice *device, qint64 most, PxXmlRefusal *why, QSize *rootSize = nullptr);
    static QByteArray readData(const QByteArray &bytes, qint64 most, PxXmlRefusal *why);
    static QByteArray readFile(const QString &path, qint64 most, PxXmlRefusal *why);
    // As readData and readFile, with a warning naming origin (the file) when the text is empty.
    static QByteArray drawableData(const QByteArray &bytes, const QString &origin, qint64 most = MaxBytes);
    static QByteArray drawableFile(const QString &path, qint64 most = MaxBytes);

    // renderer given the drawing, once its text is read as read() reads it; false, with a
    // warning naming origin, when it is refused or not drawable (the renderer is then empty).
    static bool load(QSvgRenderer *renderer, QIODevice *device, const QString &origin, qint64 most = MaxBytes);
    static bool load(QSvgRenderer *renderer, const QString &path, qint64 most = MaxBytes);
    static bool loadData(QSvgRenderer *renderer, const QByteArray &bytes, const QString &origin,
                         qint64 most = MaxBytes);

    // Why a drawing was not read, in the user's language: "The drawing was not read: ...".
    static QString refusalText(const PxXmlRefusal &why);

    // How many drawings' texts read() has read whole in this process, on any thread, and
    // how many of them it passed on to be parsed: the work a lesson's drawings cost.
    static int textsRead();
    static int textsPassed();
    // Of textsRead(), those read on the calling thread.
    static int textsReadHere();

private:
    static QByteArray measured(QIODevice *device, qint64 most, PxXmlRefusal *why, QString *tag);
};
