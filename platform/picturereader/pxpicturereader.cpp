#include "pxpicturereader.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>
#include <cmath>
#include <cstring>
#include "pxdrawing.h"
#include "pxdrawingiconengine.h"
#include "pxpicturedevice.h"

namespace {

// A picture checked for decoding is read no larger than this, where its decoder scales.
const qint64 CheckPixels = 64 * 64;
// A picture decoded whole before it is scaled down is scaled this many bytes of 32-bit
// rows at a time, whatever its own pixels are.
const qint64 BandBytes = qint64(8) * 1024 * 1024;
// How many answers of check() are kept.
const int KeptChecks = 4;

qint64 pixelCount(const QSize &size)
{
    return qint64(size.width()) * qint64(size.height());
}

bool stopped(const QAtomicInt *stop)
{
    return stop && stop->loadAcquire();
}

// What a PNG file's header chunk says of its pixels.
struct PngHeader
{
    bool valid = false;
    int bitDepth = 0;
    int colourType = 0;
    bool interlaced = false;
};

PngHeader pngHeaderOf(const QByteArray &head)
{
    PngHeader header;
    if (head.size() < 29 || !head.startsWith("\x89PNG\r\n\x1a\n") || head.mid(12, 4) != "IHDR")
        return header;
    header.valid = true;
    header.bitDepth = quint8(head.at(24));
    header.colourType = quint8(head.at(25));
    header.interlaced = quint8(head.at(28)) != 0;
    return header;
}

bool isDrawingFormat(const QByteArray &format)
{
    return format == "svg" || format == "svgz";
}

// The text bound of a drawing decoded within limit: the programs' own pictures are small.
qint64 drawingBytesFor(qint64 limit)
{
    return limit <= PxPictureReader::InterfacePixels ? PxDrawing::InterfaceBytes : PxDrawing::MaxBytes;
}

// How much of a drawing is read when it is opened.
enum class Reading {
    Head, // what its outermost element tells, and a small drawing whole when that is not enough
    Whole // its text, measured, for decoding
};

// A picture file or a picture in memory, opened for reading through a device that gives
// up once stop is set. A drawing's reader reads its measured text, once it has been read.
class OpenedPicture
{
public:
    OpenedPicture(const QString &path, const QByteArray &bytes, const QAtomicInt *stop, qint64 limit,
                  Reading reading)
    {
        QIODevice *source = &m_buffer;
        if (path.isEmpty()) {
            m_buffer.setData(bytes);
        } else {
            m_file.setFileName(path);
            source = &m_file;
        }
        if (!source->open(QIODevice::ReadOnly))
            return;
        m_device.reset(new PxPictureDevice(source, stop));
        m_png = pngHeaderOf(m_device->peek(29));
        m_reader.setDevice(m_device.data());
        // The content tells the format; the name only where the content does not.
        const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
        if (!m_reader.canRead() && !suffix.isEmpty() && m_device->seek(0)) {
            m_reader.setFormat(suffix);
            m_reader.setDevice(m_device.data());
        }
        if (isDrawingFormat(m_reader.format()) && m_device->seek(0))
            openDrawing(drawingBytesFor(limit), reading);
    }

    QImageReader &reader() { return m_reader; }
    const PngHeader &png() const { return m_png; }
    bool isJpeg() const { return m_reader.format() == "jpeg" || m_reader.format() == "jpg"; }
    bool isDrawing() const { return m_drawing; }
    qint64 textBytes() const { return m_textBytes; }
    // Why the drawing's text was not read; null when it was, or was not read at all.
    const PxXmlRefusal &refusal() const { return m_refusal; }
    // The drawing's text was read and is damaged.
    bool isDamaged() const { return m_damaged; }
    // The drawing's size from its outermost element, or from its measured text once read.
    QSize drawingSize() { return m_rootSize.isValid() || m_text.isEmpty() ? m_rootSize : m_reader.size(); }

private:
    void openDrawing(qint64 most, Reading reading)
    {
        m_drawing = true;
        m_textBytes = PxDrawing::textSize(m_device.data());
        // Read whole, the drawing's size comes from the one reading of its text.
        const bool whole = reading == Reading::Whole && m_textBytes <= most;
        if (!whole)
            m_rootSize = PxDrawing::rootSize(m_device.data());
        if (m_textBytes > most) {
            m_refusal = PxXmlRefusal(PxXmlRefusal::TooLarge, most);
            return;
        }
        if (!whole && (m_rootSize.isValid() || m_textBytes > PxDrawing::QuickBytes))
            return;
        m_text = PxDrawing::read(m_device.data(), most, &m_refusal, whole ? &m_rootSize : nullptr);
        m_damaged = m_text.isEmpty() && m_refusal.isNull();
        if (m_text.isEmpty())
            return;
        m_textBuffer.setData(m_text);
        m_textBuffer.open(QIODevice::ReadOnly);
        m_reader.setDevice(&m_textBuffer);
        m_reader.setFormat("svg");
    }

    QFile m_file;
    QBuffer m_buffer;
    QScopedPointer<PxPictureDevice> m_device;
    QImageReader m_reader;
    PngHeader m_png;
    bool m_drawing = false;
    bool m_damaged = false;
    qint64 m_textBytes = 0;
    QSize m_rootSize;
    PxXmlRefusal m_refusal;
    QByteArray m_text;
    QBuffer m_textBuffer;
};

int bitsPerPixel(QImage::Format format)
{
    // A decoder that does not tell its pixels gives 32 bits, as most do.
    return format == QImage::Format_Invalid ? 32 : qMax(1, int(QImage::toPixelFormat(format).bitsPerPixel()));
}

// True when the format's decoder itself reads the picture at a smaller size, row by row,
// so a smaller picture costs only its own memory. Qt's PNG reader does so only for
// 8-bit colour (with or without transparency, or grey with transparency) without
// interlacing; other PNG pictures are decoded whole first.
bool scalesWhileDecoding(OpenedPicture &opened)
{
    const QByteArray format = opened.reader().format();
    if (opened.isJpeg() || opened.isDrawing())
        return true;
    if (format != "png")
        return false;
    const PngHeader &png = opened.png();
    return png.valid && png.bitDepth == 8 && (png.colourType == 2 || png.colourType == 4 || png.colourType == 6)
           && !png.interlaced;
}

QString pngPixels(const PngHeader &png)
{
    QString pixels;
    switch (png.colourType) {
    case 0: pixels = PxPictureReader::tr("%1-bit grey").arg(png.bitDepth); break;
    case 2: pixels = PxPictureReader::tr("colour, %1 bits a channel").arg(png.bitDepth); break;
    case 3: pixels = PxPictureReader::tr("%1 colours").arg(1 << qBound(1, png.bitDepth, 8)); break;
    case 4: pixels = PxPictureReader::tr("grey with transparency, %1 bits a channel").arg(png.bitDepth); break;
    default: pixels = PxPictureReader::tr("colour with transparency, %1 bits a channel").arg(png.bitDepth); break;
    }
    return png.interlaced ? PxPictureReader::tr("%1, interlaced").arg(pixels) : pixels;
}

QString decodedPixels(QImage::Format format)
{
    switch (format) {
    case QImage::Format_Invalid: return QString();
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB: return PxPictureReader::tr("black and white");
    case QImage::Format_Indexed8: return PxPictureReader::tr("up to 256 colours");
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16: return PxPictureReader::tr("grey");
    default: return PxPictureReader::tr("colour");
    }
}

// "PNG, 8-bit grey": the format and the pixels a teacher can tell the picture by.
QString kindOf(OpenedPicture &opened, QImage::Format format)
{
    // Qt names the format of some of its own decoders only once it has read with them.
    const QString name = QString::fromLatin1(opened.reader().format().toUpper());
    const QString pixels = opened.png().valid ? pngPixels(opened.png()) : decodedPixels(format);
    if (name.isEmpty() || pixels.isEmpty()) {
        const QString known = name.isEmpty() ? pixels : name;
        return known.isEmpty() ? PxPictureReader::tr("unknown format") : known;
    }
    return QStringLiteral("%1, %2").arg(name, pixels);
}

// The size to ask Qt's JPEG reader for so that libjpeg decodes at scale m/8 and nothing
// larger: the scale's size rounded down (Qt then takes that very scale).
QSize jpegScaleSize(const QSize &size, int m)
{
    return QSize(int(qint64(size.width()) * m / 8), int(qint64(size.height()) * m / 8));
}

qint64 jpegScalePixels(const QSize &size, int m)
{
    return ((qint64(size.width()) * m + 7) / 8) * ((qint64(size.height()) * m + 7) / 8);
}

// The smallest of libjpeg's scales that still covers wanted (when given) among those that
// hold at most limit pixels; invalid when no scale does, or the picture is too thin for
// scales to be told apart.
QSize jpegScaledSize(const QSize &size, qint64 limit, const QSize &wanted = QSize())
{
    int largest = 0;
    for (int m = 7; m >= 1 && largest == 0; --m) {
        if (jpegScalePixels(size, m) <= limit)
            largest = m;
    }
    if (largest == 0 || jpegScaleSize(size, 1).width() < 8 || jpegScaleSize(size, 1).height() < 8)
        return QSize();
    int m = largest;
    while (m > 1 && wanted.isValid() && jpegScaleSize(size, m - 1).width() >= wanted.width()
           && jpegScaleSize(size, m - 1).height() >= wanted.height())
        --m;
    return jpegScaleSize(size, m);
}

// A drawing's plan: its size from its outermost element, its text not read unless opened
// whole (or small and silent on its size).
bool drawingPlan(OpenedPicture &opened, PxPictureReader::Plan *plan)
{
    plan->drawing = true;
    plan->textBytes = opened.textBytes();
    plan->kind = QStringLiteral("SVG");
    plan->size = opened.drawingSize();
    if (!opened.refusal().isNull() || opened.isDamaged()) {
        plan->refusal = PxPictureReader::NotRead;
        plan->reason = PxDrawing::refusalText(opened.refusal());
        return false;
    }
    if (plan->size.isEmpty()) {
        plan->refusal = PxPictureReader::SizeUnknown;
        return false;
    }
    return true;
}

PxPictureReader::Plan planOf(OpenedPicture &opened, qint64 limit)
{
    PxPictureReader::Plan plan;
    QImageReader &reader = opened.reader();
    QImage::Format format = QImage::Format_ARGB32_Premultiplied;
    if (opened.isDrawing()) {
        if (!drawingPlan(opened, &plan))
            return plan;
    } else {
        if (!reader.canRead())
            return plan;
        format = reader.imageFormat();
        plan.kind = kindOf(opened, format);
        plan.size = reader.size();
        if (plan.size.isEmpty()) {
            plan.refusal = PxPictureReader::SizeUnknown; // a picture of unknown size could be any size
            return plan;
        }
    }
    const bool scales = scalesWhileDecoding(opened);
    plan.mostPixels = scales ? PxPictureReader::MaxScaleDown * limit
                             : qMin(PxPictureReader::MaxWholeScaleDown * limit,
                                    PxPictureReader::MaxWholeBytes * 8 / bitsPerPixel(format));
    const qint64 pixels = pixelCount(plan.size);
    plan.refusal = PxPictureReader::NotRefused;
    if (pixels <= limit) {
        plan.way = PxPictureReader::DecodedWhole;
        plan.decodedSize = plan.size;
        return plan;
    }
    if (pixels > plan.mostPixels) {
        plan.refusal = PxPictureReader::TooLarge;
        return plan;
    }
    plan.way = scales ? PxPictureReader::ScaledByDecoder : PxPictureReader::ScaledAfterDecoding;
    plan.decodedSize = opened.isJpeg() ? jpegScaledSize(plan.size, limit) : QSize();
    if (!plan.decodedSize.isValid())
        plan.decodedSize = PxPictureReader::boundedSize(plan.size, limit);
    return plan;
}

// source scaled to size (smooth, aspect ratio ignored) a band of rows at a time: only one
// band is ever held in 32 bits, however few bits the source's own pixels have.
QImage scaledInBands(const QImage &source, const QSize &size, const QAtomicInt *stop)
{
    const QImage::Format wide = source.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    QImage result(size, wide);
    if (result.isNull() || source.isNull())
        return QImage();
    const double step = double(source.height()) / size.height(); // source rows a result row
    const qint64 sourceRowBytes = qint64(source.width()) * 4;
    const int bandRows = int(qBound<qint64>(1, qint64(BandBytes / sourceRowBytes / step), size.height()));
    for (int top = 0; top < size.height(); top += bandRows) {
        if (stopped(stop))
            return QImage();
        const int rows = qMin(bandRows, size.height() - top);
        const int from = qMin(source.height() - 1, int(std::floor(top * step)));
        const int to = qBound(from + 1, int(std::ceil((top + rows) * step)), source.height());
        const QImage band = source.copy(0, from, source.width(), to - from)
                                .convertToFormat(wide)
                                .scaled(size.width(), rows, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (band.isNull())
            return QImage();
        for (int y = 0; y < rows; ++y)
            std::memcpy(result.scanLine(top + y), band.constScanLine(y), size_t(band.bytesPerLine()));
    }
    return result;
}

// The picture of opened as plan says, decoded into picture; when wanted is smaller both
// ways than plan's decoded size, decoded no larger than needed to give it.
QAtomicInt decodesBegunCount;

bool decodeInto(OpenedPicture &opened, const PxPictureReader::Plan &plan, const QSize &wanted, qint64 limit,
                const QAtomicInt *stop, QImage *picture)
{
    decodesBegunCount.fetchAndAddRelaxed(1);
    QImageReader &reader = opened.reader();
    const bool smaller = wanted.isValid() && wanted.width() < plan.decodedSize.width()
                         && wanted.height() < plan.decodedSize.height();
    switch (plan.way) {
    case PxPictureReader::DecodedWhole:
        return reader.read(picture) && !stopped(stop);
    case PxPictureReader::ScaledByDecoder: {
        QSize scaled = opened.isJpeg() ? jpegScaledSize(plan.size, limit, smaller ? wanted : QSize()) : QSize();
        reader.setScaledSize(scaled.isValid() ? scaled : plan.decodedSize);
        return reader.read(picture) && !stopped(stop);
    }
    case PxPictureReader::ScaledAfterDecoding: {
        QImage whole;
        if (!reader.read(&whole) || stopped(stop))
            return false;
        *picture = scaledInBands(whole, smaller ? wanted : plan.decodedSize, stop);
        return !picture->isNull();
    }
    }
    return false;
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

QImage decodeScaledDown(const QString &path, const QByteArray &bytes, const QSize &size, qint64 limit,
                        const QAtomicInt *stop, bool scratch)
{
    OpenedPicture opened(path, bytes, stop, limit, Reading::Whole);
    const PxPictureReader::Plan plan = planOf(opened, limit);
    if (plan.isRefused())
        return QImage();
    QImage own;
    QImage *picture = scratch ? scratchPicture() : nullptr;
    if (!picture)
        picture = &own;
    if (!decodeInto(opened, plan, size, limit, stop, picture) || picture->isNull())
        return QImage();
    if (size.isEmpty() || picture->size() == size || size.width() >= picture->width()
        || size.height() >= picture->height())
        return picture == &own ? own : picture->copy();
    return picture->scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// One remembered answer of check(), good while the file is as it was.
struct CheckedFile
{
    QString path;
    qint64 size = -1;
    QDateTime modified;
    PxPictureReader::Plan plan;
};

QMutex checkedMutex;
QList<CheckedFile> checkedFiles; // latest first

} // namespace

bool PxPictureReader::Plan::isQuick() const
{
    return isRefused() || (pixelCount(size) <= QuickPixels && (!drawing || textBytes <= PxDrawing::QuickBytes));
}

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

PxPictureReader::Plan PxPictureReader::plan(const QString &path, qint64 limit)
{
    OpenedPicture opened(path, QByteArray(), nullptr, limit, Reading::Head);
    return planOf(opened, limit);
}

PxPictureReader::Plan PxPictureReader::planData(const QByteArray &bytes, qint64 limit)
{
    OpenedPicture opened(QString(), bytes, nullptr, limit, Reading::Head);
    return planOf(opened, limit);
}

PxPictureReader::Plan PxPictureReader::check(const QString &path, const QAtomicInt *stop)
{
    const QFileInfo info(path);
    CheckedFile file;
    file.path = info.absoluteFilePath();
    file.size = info.size();
    file.modified = info.lastModified();
    {
        QMutexLocker lock(&checkedMutex);
        for (const CheckedFile &kept : qAsConst(checkedFiles)) {
            if (kept.path == file.path && kept.size == file.size && kept.modified == file.modified)
                return kept.plan;
        }
    }
    OpenedPicture opened(path, QByteArray(), stop, MaxPixels, Reading::Whole);
    file.plan = planOf(opened, MaxPixels);
    if (!file.plan.isRefused()) {
        // A drawing scales at any size: rendering it small reads all of it all the same.
        if (file.plan.way == ScaledByDecoder || file.plan.drawing)
            opened.reader().setScaledSize(boundedSize(file.plan.size, CheckPixels));
        // Decoded whole otherwise: the picture's own pixels are within the bounds.
        QImage picture;
        const bool read = opened.reader().read(&picture) && !picture.isNull();
        if (stopped(stop))
            return file.plan; // not known: nothing is kept
        if (!read)
            file.plan.refusal = DoesNotDecode;
    }
    QMutexLocker lock(&checkedMutex);
    checkedFiles.prepend(file);
    while (checkedFiles.size() > KeptChecks)
        checkedFiles.removeLast();
    return file.plan;
}

QString PxPictureReader::refusalText(const Plan &plan)
{
    switch (plan.refusal) {
    case NotRefused:
        return QString();
    case NotAPicture:
        return tr("The file is not a picture in a format the program reads.");
    case SizeUnknown:
        return tr("The picture does not tell its size (%1).").arg(plan.kind);
    case TooLarge:
        return tr("The picture is %1 x %2 pixels (%3). Pictures of this kind are shown up to %L4 million pixels.")
            .arg(plan.size.width())
            .arg(plan.size.height())
            .arg(plan.kind)
            .arg(plan.mostPixels / 1000000);
    case DoesNotDecode:
        return tr("The picture (%1, %2 x %3 pixels) is damaged or incomplete.")
            .arg(plan.kind)
            .arg(plan.size.width())
            .arg(plan.size.height());
    case NotRead:
        return plan.reason;
    }
    return QString();
}

QSize PxPictureReader::headerSize(const QString &path, bool *quick)
{
    bool ignored = false;
    bool &isQuick = quick ? *quick : ignored;
    isQuick = true;
    // A drawing's size is what its plan reads of it: Qt's reader would parse all of it.
    const auto sizeOf = [&](QImageReader &reader) {
        if (!isDrawingFormat(reader.format())) {
            const QSize size = headerSize(reader);
            isQuick = pixelCount(size) <= QuickPixels;
            return size;
        }
        const Plan drawing = plan(path);
        isQuick = drawing.isQuick() && pixelCount(drawing.size) <= QuickPixels;
        return drawing.size.isEmpty() ? QSize() : drawing.size;
    };
    // Unbuffered, the header costs the few bytes the decoder asks for rather than a
    // buffer's worth of every picture of a document being opened.
    QFile file(path);
    if (file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        QImageReader reader(&file, QFileInfo(path).suffix().toLatin1());
        if (reader.canRead())
            return sizeOf(reader);
    }
    QImageReader reader(path); // a picture whose name does not tell its format
    if (!reader.canRead())
        return QSize();
    return sizeOf(reader);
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
    return decodeScaledDown(path, QByteArray(), QSize(), limit, nullptr, false);
}

QImage PxPictureReader::readData(const QByteArray &bytes, qint64 limit)
{
    return decodeScaledDown(QString(), bytes, QSize(), limit, nullptr, false);
}

QImage PxPictureReader::readScaledDown(const QString &path, const QSize &size, qint64 limit)
{
    return decodeScaledDown(path, QByteArray(), size, limit, nullptr, true);
}

QImage PxPictureReader::decode(const QString &path, const QByteArray &bytes, const QSize &size, qint64 limit,
                               const QAtomicInt *stop)
{
    return decodeScaledDown(path, bytes, size, limit, stop, false);
}

int PxPictureReader::decodesBegun()
{
    return decodesBegunCount.loadRelaxed();
}

QPixmap PxPictureReader::pixmap(const QString &path, qint64 limit)
{
    return QPixmap::fromImage(read(path, limit));
}

QIcon PxPictureReader::icon(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QLatin1String("svg") && suffix != QLatin1String("svgz"))
        return QIcon(pixmap(path, InterfacePixels));
    const QByteArray text = PxDrawing::drawableFile(path, PxDrawing::InterfaceBytes);
    if (text.isEmpty())
        return QIcon();
    return QIcon(new PxDrawingIconEngine(text));
}

bool PxPictureReader::decodes(const QString &path)
{
    return !check(path).isRefused();
}
