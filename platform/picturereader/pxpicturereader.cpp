#include "pxpicturereader.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QThread>
#include <QTimer>
#include <cmath>

namespace {

// A picture checked for decoding is read no larger than this, where its decoder scales.
const qint64 CheckPixels = 64 * 64;

qint64 pixelCount(const QSize &size)
{
    return qint64(size.width()) * qint64(size.height());
}

// True when the format's decoder itself reads the picture at a smaller size, row by row,
// so a smaller picture costs only its own memory. Qt's PNG reader does so only for
// 8-bit true colour without interlacing; other PNG pictures are decoded whole first.
bool scalesWhileDecoding(QImageReader &reader)
{
    const QByteArray format = reader.format();
    if (format == "jpeg" || format == "jpg")
        return true;
    if (format != "png")
        return false;
    // Read apart from the reader, whose device has moved on past the header.
    QFile file(reader.fileName());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(29);
    if (header.size() < 29 || header.mid(12, 4) != "IHDR")
        return false;
    const int bitDepth = quint8(header.at(24));
    const int colourType = quint8(header.at(25));
    const int interlace = quint8(header.at(28));
    return bitDepth == 8 && (colourType == 2 || colourType == 6) && interlace == 0;
}

// A whole picture that is decoded only to be scaled down: pictures drawn one after another
// decode into the same memory instead of each touching fresh pages. It is let go as soon
// as the event loop runs again. Of the main thread only.
QImage *scratchPicture()
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread())
        return nullptr;
    static QImage picture;
    static bool releasing = false;
    if (!releasing) {
        releasing = true;
        QTimer::singleShot(0, application, [] {
            picture = QImage();
            releasing = false;
        });
    }
    return &picture;
}

} // namespace

QSize PxPictureReader::boundedSize(const QSize &size, qint64 limit)
{
    if (size.isEmpty() || pixelCount(size) <= limit)
        return size;
    const double factor = std::sqrt(double(limit) / double(pixelCount(size)));
    int width = int(std::floor(size.width() * factor));
    int height = int(std::floor(size.height() * factor));
    // A very long, thin picture keeps one row or column and as much length as fits.
    if (width < 1) {
        width = 1;
        height = int(qMin<qint64>(size.height(), limit));
    } else if (height < 1) {
        height = 1;
        width = int(qMin<qint64>(size.width(), limit));
    }
    return QSize(width, height);
}

bool PxPictureReader::prepare(QImageReader &reader, qint64 limit)
{
    if (!reader.canRead())
        return false;
    const QSize size = reader.size();
    if (size.isEmpty())
        return false; // a picture of unknown size could be any size
    if (pixelCount(size) <= limit)
        return true;
    if (pixelCount(size) / MaxScaleDown > limit || !scalesWhileDecoding(reader))
        return false;
    reader.setScaledSize(boundedSize(size, limit));
    return true;
}

QSize PxPictureReader::headerSize(const QString &path)
{
    // Unbuffered, the header costs the few bytes the decoder asks for rather than a
    // buffer's worth of every picture of a document being opened.
    QFile file(path);
    if (file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        QImageReader reader(&file, QFileInfo(path).suffix().toLatin1());
        if (reader.canRead())
            return headerSize(reader);
    }
    QImageReader reader(path); // a picture whose name does not tell its format
    if (!reader.canRead())
        return QSize();
    return headerSize(reader);
}

QSize PxPictureReader::headerSize(QImageReader &reader)
{
    QSize size = reader.size();
    if (size.isEmpty())
        return QSize();
    if (reader.autoTransform() && (reader.transformation() & QImageIOHandler::TransformationRotate90))
        size.transpose();
    return size;
}

QImage PxPictureReader::read(const QString &path, qint64 limit)
{
    QImageReader reader(path);
    if (!prepare(reader, limit))
        return QImage();
    return reader.read();
}

QImage PxPictureReader::readScaledDown(const QString &path, const QSize &size, qint64 limit)
{
    QImageReader reader(path);
    if (!prepare(reader, limit))
        return QImage();
    QImage own;
    QImage *picture = scratchPicture();
    if (!picture)
        picture = &own;
    if (!reader.read(picture))
        return QImage();
    if (size.isEmpty() || size.width() >= picture->width() || size.height() >= picture->height())
        return picture == &own ? own : picture->copy();
    return picture->scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QPixmap PxPictureReader::pixmap(const QString &path, qint64 limit)
{
    return QPixmap::fromImage(read(path, limit));
}

QIcon PxPictureReader::icon(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("svg") || suffix == QLatin1String("svgz"))
        return QIcon(path);
    return QIcon(pixmap(path, InterfacePixels));
}

bool PxPictureReader::decodes(const QString &path)
{
    QImageReader reader(path);
    if (!prepare(reader, MaxPixels))
        return false;
    const QSize size = reader.size();
    if (scalesWhileDecoding(reader))
        reader.setScaledSize(boundedSize(size, CheckPixels));
    return !reader.read().isNull();
}
